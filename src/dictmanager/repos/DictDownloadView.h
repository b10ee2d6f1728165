#pragma once

// Shows a dictionary listing page of ours in a browser pane with scripts off: the page comes
// from listings on the web, and it lies in the data folder, whose pages may use "yomira" links.
// Scripts come back as the browser's settings say once the pane leaves the listing's folder.
// Main thread only.
//
//   showListingPage(document.browserPane(), QUrl::fromLocalFile(www + "/DictionaryLinks.html"));

class BrowserPane;
class QUrl;

void showListingPage(BrowserPane& pane, const QUrl& page);
