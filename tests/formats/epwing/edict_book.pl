# A book of EDICT lines (EUC-JP), one entry a line: the headword and its reading are word keys.
use FreePWING::FPWUtils::FPWParser;

initialize_fpwparser('text' => \$text, 'heading' => \$heading, 'word2' => \$word2);

while (my $line = <>) {
    chomp $line;
    next unless $line =~ /^(\S+) (?:\[(\S+)\] )?\//;
    my ($word, $reading) = ($1, $2);
    $text->new_entry() && $heading->new_entry()
        && $heading->add_text($word)
        && $text->add_keyword_start() && $text->add_text($word) && $text->add_keyword_end()
        && $text->add_text(substr($line, length($word))) && $text->add_newline()
        || die $text->error_message() . "\n";
    for my $key ($word, defined $reading ? ($reading) : ()) {
        $word2->add_entry($key, $heading->entry_position(), $text->entry_position())
            || die $word2->error_message() . "\n";
    }
}

finalize_fpwparser('text' => \$text, 'heading' => \$heading, 'word2' => \$word2);
