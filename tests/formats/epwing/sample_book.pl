# The sample subbook of the test book: one entry per feature the reader handles.
use utf8;
use Encode;
use FreePWING::FPWUtils::FPWParser;

initialize_fpwparser('text' => \$text, 'heading' => \$heading, 'word2' => \$word2,
    'keyword' => \$keyword, 'copyright' => \$copyright);

sub euc { return encode('euc-jp', $_[0]); }
sub check { $_[0] || die "$0: " . $_[1]->error_message() . "\n"; }

# Starts an entry with its heading and keyword line; answers (heading, text) positions.
sub entry {
    my ($title, $tag) = @_;
    check($text->new_entry(), $text);
    check($heading->new_entry(), $heading);
    check($text->add_entry_tag($tag), $text) if $tag;
    check($heading->add_text(euc($title)), $heading);
    check($text->add_keyword_start() && $text->add_text(euc($title))
        && $text->add_keyword_end() && $text->add_newline(), $text);
    return ($heading->entry_position(), $text->entry_position());
}
sub words {
    my ($positions, @words) = @_;
    check($word2->add_entry(euc($_), @$positions), $word2) for @words;
}
sub add { check($text->add_text(euc($_[0])), $text); }
sub mark { my $m = shift; check($text->$m(@_), $text); }

# たべる: emphasis, superscript, subscript, indent, a reference, gaiji, a graphic, a sound.
my @eat = entry('たべる【食べる】', 'taberu');
words(\@eat, 'たべる', '食べる');
check($keyword->add_entry(euc('食べる'), @eat), $keyword);
add('to eat ');
mark('add_emphasis_start'); add('強調'); mark('add_emphasis_end');
mark('add_superscript_start'); add('2'); mark('add_superscript_end');
mark('add_subscript_start'); add('x'); mark('add_subscript_end');
mark('add_newline');
mark('add_indent_level', 2);
add('参照');
mark('add_reference_start'); add('→見る'); mark('add_reference_end', 'miru');
mark('add_newline');
add('1');
add('１');
add('\\');
mark('add_half_user_character', 'ghalf');
mark('add_full_user_character', 'gfull');
mark('add_newline');
mark('add_color_graphic_start', 'picture'); add('図'); mark('add_color_graphic_end');
mark('add_newline');
mark('add_sound_start', 'tone'); add('音');
mark('add_reference_start'); add('見'); mark('add_reference_end', 'miru');
add('声'); mark('add_sound_end');
mark('add_newline');

# みる: the target of the references; two headings share its text.
my @see = entry('みる【見る】', 'miru');
add('to see');
mark('add_newline');
words(\@see, 'みる', '見る');
check($heading->new_entry(), $heading);
check($heading->add_text(euc('みる（二）')), $heading);
words([$heading->entry_position(), $see[1]], 'みる');
check($keyword->add_entry(euc('見る'), @see), $keyword);
check($keyword->add_entry(euc('食べる'), @see), $keyword);

# Text that starts with two spaces: the indent the entry begins with, then one of its own.
check($text->new_entry() && $heading->new_entry() && $heading->add_text(euc('くうはく')), $text);
words([$heading->entry_position(), $text->entry_position()], 'くうはく');
add(' two spaces');
mark('add_newline');

# Sixty entries under one prefix, more than one batch of hits.
for my $n (1 .. 60) {
    my @p = entry(sprintf('れんばん%02d', $n), '');
    words(\@p, sprintf('れんばん%02d', $n));
    add("number $n");
    mark('add_newline');
}

check($copyright->new_entry(), $copyright);
check($copyright->add_text(euc('著作権表示 copyright notice')) && $copyright->add_newline(),
    $copyright);

finalize_fpwparser('text' => \$text, 'heading' => \$heading, 'word2' => \$word2,
    'keyword' => \$keyword, 'copyright' => \$copyright);
