/*
 * Gives the scraping tests fixed HTML pages as raw bytes, and builds a table page of a chosen
 * length for tests that need many rows. The fixed pages mix rows that become links with rows that
 * must be left out, such as other endings, a parent folder or an anchor without an end. A test
 * passes a page to the scraper together with a page address, which the relative hrefs need. The
 * expected links depend on the order of the rows and on the exact spelling, odd spaces and upper
 * case included, so a change to a row here changes the results there.
 */
#pragma once

// Small listing pages in the markup of the repositories the dictionary pages read.

#include <QByteArray>
#include <QString>

namespace listing_fixtures {

// The EDICT archive's index: one anchor per file, sizes in parentheses after some.
inline const QByteArray kEdictIndex = R"(<html><head><title>Index of /pub/Nihongo</title></head>
<body><h1>Japanese dictionary files</h1><pre>
<a href="edict.gz">edict.gz</a> the EDICT file (1234567 bytes)
<a href="kanjidic.gz">kanjidic.gz</a> KANJIDIC (234567 bytes)
<a href="edict_doc.html">edict_doc.html</a> documentation (4567 bytes)
<a href="examples/">examples/</a> sentences
<a HREF="enamdict.gz">enamdict.gz</a> names, size unknown
<a href="edict2.gz">edict2.gz</a> (55 bytes)
<a href="#top">top</a> <a href="?C=N;O=D">sort</a>
<a href="compdic.gz/download">compdic.gz</a> (777 bytes)
<a href="jmdict.xml.gz">jmdict.xml.gz</a> (8 bytes)
<a href="wadokujt_ed.utf.gz">wadoku</a> (321 bytes)
</pre></body></html>
)";

// A folder page of the XDXF project: size cells by header, descriptions in "body" cells.
inline const QByteArray kXdxfFolder = R"(<html><head><title>dicts-XDXF files</title></head><body>
<table id="files_list">
<thead><tr><th id="files_name_h">Name</th><th id="files_size_h">Size</th></tr></thead>
<tr title="comn_sdict05_eng_rus_full.tar.bz2" class="file">
 <th scope="row" headers="files_name_h"><a href="https://sf.example/projects/xdxf/files/sdict05/comn_sdict05_eng_rus_full.tar.bz2/download" title="Click to download" class="name">comn_sdict05_eng_rus_full.tar.bz2</a></th>
 <td headers="files_size_h" class="opt">1.2 MB</td></tr>
<tr class="file"><th><a href="https://sf.example/projects/xdxf/files/sdict05/comn_sdict05_eng_rus_full-2.4.2.tar.bz2/download" class="name">another version</a></th>
 <td headers="files_size_h" class="opt">1.1 MB</td></tr>
<tr class="file"><th><a href="https://sf.example/x/mueller7.tar.bz2/download">mueller7</a></th>
 <td headers="files_size_h" class="opt">3.4 MB</td></tr>
<tr class="file"><th><a href="https://sf.example/x/comn_misc_words.tar.bz2/download">words</a></th>
 <td class="body">Japanese-Russian words</td><td headers="files_size_h" class="opt">20 KB</td></tr>
<tr class="file"><th><a href="https://sf.example/x/readme.txt">readme</a></th>
 <td headers="files_size_h" class="opt">1 KB</td></tr>
<tr class="file"><th><a href="javascript:alert(1)//evil.tar.bz2">script</a></th></tr>
<tr class="file"><th><a href="https://sf.example/x/<img src=x onerror=alert(1)>.tar.bz2/download"><img src=x onerror=alert(1)>.tar.bz2</a></th>
 <td headers="files_size_h" class="opt"><script>alert(2)</script></td></tr>
<tr class="file"><th><a href="https://sf.example/x/broken.tar.bz2">no end of the anchor</th></tr>
</table></body></html>
)";

// A StarDict data mirror's folder listing: relative links, the size in the second right cell.
inline const QByteArray kMirrorFolder
    = R"(<html><head><title>Index of /stardictdata/Japanese</title></head><body><table>
<tr><th>Name</th><th>Last modified</th><th>Size</th></tr>
<tr><td><a href="../">Parent Directory</a></td><td align="right">  </td><td align="right">-</td></tr>
<tr><td><a href="stardict-freedict-jpn-eng-2.4.2.tar.bz2">stardict-freedict-jpn-eng-2.4.2.tar.bz2</a></td><td align="right">2008-01-01 12:00  </td><td align="right">1.2M</td></tr>
<tr><td><a href="sub/stardict-jmdict-ja-en-2.4.2.tar.bz2">stardict-jmdict-ja-en-2.4.2.tar.bz2</a></td><td align="right">2008-01-01 12:00  </td><td align="right"> 4 M </td></tr>
</table></body></html>
)";

// A page of n distinct archive rows.
inline QByteArray manyRows(int n, const QString& prefix)
{
    // The page is collected as bytes, the form in which the scraper takes it. With n at 0 or below
    // the loop adds nothing, and the result is a complete page with an empty table.
    QByteArray page = "<html><head><title>stardictdata</title></head><body><table>\n";
    for (int i = 0; i < n; ++i) {
        // Row 7 with the prefix "a/" gets the href a/00007-eng-rus.tar.bz2 and the size 7K. The
        // padded number keeps the names distinct, and both languages can be read from the name.
        // The prefix is filled in first, so it must not contain %1, %2 or %3, which the following
        // arg calls would replace. The date cell stands before the size because the size is read
        // from the second right-aligned cell.
        page += QStringLiteral("<tr><td><a href=\"%1%2-eng-rus.tar.bz2\">x</a></td>"
                               "<td align=\"right\">2008-01-01 12:00 </td>"
                               "<td align=\"right\">%3K</td></tr>\n")
                    .arg(prefix)
                    .arg(i, 5, 10, QLatin1Char('0'))
                    .arg(i)
                    .toUtf8();
    }
    return page + "</table></body></html>\n";
}

} // namespace listing_fixtures
