#pragma once

// The question asked before an edited document is read again from its file, which drops the
// edits: Revert or Cancel, Cancel the default and Escape, so that a hurried Return keeps them.
// Any thread (see runAlert).
//
//   if (!document.isDocumentEdited() || userAgreesToRevert(document.displayName()))
//       document.revert();

class QString;

// Names the document; a box ended unanswered answers Cancel.
bool userAgreesToRevert(const QString& documentName);
