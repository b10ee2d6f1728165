# The second subbook of the test book: keyword search only.
use utf8;
use Encode;
use FreePWING::FPWUtils::FPWParser;

initialize_fpwparser('text' => \$text, 'heading' => \$heading, 'keyword' => \$keyword);
sub euc { return encode('euc-jp', $_[0]); }

$text->new_entry() && $heading->new_entry() || die $text->error_message();
$heading->add_text(euc('条件')) && $text->add_text(euc('keyword only'))
    && $text->add_newline() || die $text->error_message();
$keyword->add_entry(euc('条件'), $heading->entry_position(), $text->entry_position())
    || die $keyword->error_message();

finalize_fpwparser('text' => \$text, 'heading' => \$heading, 'keyword' => \$keyword);
