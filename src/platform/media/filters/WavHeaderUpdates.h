// Keeps the sizes in the header of a WAV file being written up to date
// (internal). Once a second, as the writer receives its next buffer, the file's
// data is flushed to the disk and the header made to cover it, so a program
// killed mid-recording (or a power loss) leaves a readable file that misses
// at most the last second. The writer's own final header ends the updates.
#pragma once

#include <gst/gst.h>

#include <string>

namespace media {

class WavHeaderUpdates;

// Watches what flows into `writerSink`; the returned object lives as long as
// the pad and names the file.
WavHeaderUpdates* AddWavHeaderUpdates(GstPad* writerSink);

// The file the writer writes to; set while the writer is stopped.
void SetUpdatedFile(WavHeaderUpdates& updates, const std::string& path);

}  // namespace media
