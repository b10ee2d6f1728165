#!/bin/sh
# Builds the EPWING books the tests read, with FreePWING, into the folder given:
#   <out>/testbook        two subbooks: "sample" (word, end-word and keyword search, gaiji,
#                         a colour graphic, a sound, a copyright notice) and "kwonly"
#                         (keyword search only)
#   <out>/testbook-ebzip  the same book compressed with ebzip
#   <out>/edict           2,000 lines of Debian's edict around 食べる, one entry a line
#                         (only when /usr/share/edict/edict is installed)
# Usage: make_test_books.sh <out folder> [edict file]
set -eu

mkdir -p "$1"
out=$(cd "$1" && pwd)
edict=${2:-/usr/share/edict/edict}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

command -v fpwmake >/dev/null || { echo "fpwmake missing (Debian package freepwing)" >&2; exit 1; }
command -v ebzip >/dev/null || { echo "ebzip missing (Debian package eb-utils)" >&2; exit 1; }

rm -rf "$out/testbook" "$out/testbook-ebzip" "$out/edict"
mkdir -p "$out"

# One FreePWING book folder per call: $1 book name, $2 "subdir:title:parser" ...
make_book() {
    name=$1; shift
    dir="$work/$name"
    mkdir -p "$dir"
    subdirs=
    for spec in "$@"; do
        sub=${spec%%:*}; rest=${spec#*:}; title=${rest%%:*}; parser=${rest#*:}
        subdirs="$subdirs $sub"
        mkdir -p "$dir/$sub"
        cp "$here/$parser" "$dir/$sub/parser.pl"
        printf '[Book]\nTitle = "%s"\nBookType = 6001\n' "$title" \
            | iconv -f UTF-8 -t EUC-JP > "$dir/$sub/catalogs.txt"
        cat > "$dir/$sub/Makefile" <<MAKE
FPWPARSER = parser.pl
FPWPARSERFLAGS = ${BOOK_INPUT:-}
DIR = $sub
$(cat "$dir/$sub/extra.mk" 2>/dev/null || true)
include fpwutils.mk
MAKE
    done
    cat > "$dir/Makefile" <<MAKE
SUBDIRS =$subdirs
DIR = $name
include fpwutils.mk
MAKE
}

# Files the sample subbook refers to: gaiji bitmaps, a colour graphic and a sound.
write_sample_media() {
    perl -e '
        sub xbm { my ($name, $w, $h) = @_; my $bytes = int(($w + 7) / 8) * $h;
            open(my $f, ">", "$name.xbm") or die;
            print $f "#define ${name}_width $w\n#define ${name}_height $h\n";
            print $f "static unsigned char ${name}_bits[] = {\n";
            print $f join(",", map { sprintf("0x%02x", $_ % 2 ? 0xff : 0x81) } 1..$bytes), "};\n";
        }
        xbm("half16", 8, 16); xbm("full16", 16, 16);
        # A 2 x 2 24-bit BMP: red, green / blue, white.
        my $pixels = pack("C*", 255,0,0, 255,255,255, 0,0) . pack("C*", 0,0,255, 0,255,0, 0,0);
        my $header = pack("a2 V v v V", "BM", 54 + length($pixels), 0, 0, 54)
            . pack("V l l v v V V l l V V", 40, 2, 2, 1, 24, 0, length($pixels), 2835, 2835, 0, 0);
        open(my $b, ">:raw", "picture.bmp") or die; print $b $header, $pixels;
        # One tenth of a second of 8 kHz 8-bit mono silence.
        my $data = "\x80" x 800;
        open(my $w, ">:raw", "tone.wav") or die;
        print $w pack("a4 V a4 a4 V v v V V v v a4 V", "RIFF", 36 + length($data), "WAVE",
            "fmt ", 16, 1, 1, 8000, 8000, 1, 8, "data", length($data)), $data;
    '
}

# The sample book.
(
    book="$work/testbook"
    mkdir -p "$book/sample"
    cat > "$book/sample/extra.mk" <<'MAKE'
HALFCHARS = halfchar.txt
FULLCHARS = fullchar.txt
CGRAPHS = cgraphs.txt
SOUNDS = sounds.txt
MAKE
    make_book testbook "sample:試験辞書:sample_book.pl" "kwonly:条件検索のみ:keyword_book.pl"
    cd "$book/sample"
    printf 'HanGaiji = "GAI16H"\nZenGaiji = "GAI16F"\n' >> catalogs.txt
    write_sample_media
    echo "ghalf half16.xbm" > halfchar.txt
    echo "gfull full16.xbm" > fullchar.txt
    echo "picture picture.bmp" > cgraphs.txt
    echo "tone tone.wav" > sounds.txt
    cd "$book"
    fpwmake >/dev/null
    fpwmake catalogs >/dev/null
    fpwmake install INSTALLDIR="$out" >/dev/null
)

# The compressed copy.
mkdir -p "$out/testbook-ebzip"
ebzip --compress --quiet --keep --output-directory "$out/testbook-ebzip" "$out/testbook"

# The edict slice: 2,000 lines around the line of 食べる.
if [ -f "$edict" ]; then
    line=$(iconv -f EUC-JP -t UTF-8 "$edict" | grep -n '^食べる ' | head -1 | cut -d: -f1)
    if [ -n "$line" ]; then
        first=$((line > 1000 ? line - 1000 : 1))
        mkdir -p "$work/edict"
        tail -n "+$first" "$edict" | head -n 2000 > "$work/edict-slice.txt"
        BOOK_INPUT="$work/edict-slice.txt" make_book edict "edict:和英辞書抜粋:edict_book.pl"
        (cd "$work/edict" && fpwmake >/dev/null && fpwmake catalogs >/dev/null \
            && fpwmake install INSTALLDIR="$out" >/dev/null)
        cp "$work/edict-slice.txt" "$out/edict/slice.txt"
    fi
fi
