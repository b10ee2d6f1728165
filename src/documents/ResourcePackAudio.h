#pragma once

// Sound links into a dictionary's resource pack: a link to ".../res/a.mp3" plays the member
// "a.mp3" of the pack "res.pck" beside the folder "res". Main thread only.

#include <QString>

class CSound;

// Writes the member into "tmp/tempAudio.<extension>" of the dictionaries folder, loads it into
// the sound and plays it when it loaded. False, touching nothing, for a path outside a "res"
// folder or a missing pack; false for a missing or empty member or a failed write.
bool playResourcePackAudio(const QString& path, CSound& sound);
