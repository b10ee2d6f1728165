#pragma once

// The question asked before edited work is left (its window closed, another file shown in its
// place, the program quit), which each editor words with the name of what it edits: Save,
// Cancel or Don't Save, Save the default and Escape Cancel. Main thread only.
//
//   if (askToSaveChanges(tr("Save the changes to \"%1\"?").arg(name)) == SaveChangesAnswer::Save)

class QString;

enum class SaveChangesAnswer { Save, Cancel, DontSave };

// A box ended unanswered (the program ending under it) answers Cancel.
SaveChangesAnswer askToSaveChanges(const QString& question);
