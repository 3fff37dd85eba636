// Keeps the sizes in the header of a WAV file being written up to date
// (internal): as soon as the first audio is on disk, then after every half
// second of audio and every wall-clock second, whichever comes first, as the writer
// receives its next buffer. Once a wall-clock second the data is flushed to
// the disk before the header claims it. So a program killed mid-recording
// (or a power loss) leaves a readable file that misses at most the last
// second. The file is reached through a descriptor opened when the writer
// starts, never again by its path. The writer's own final header ends the
// updates.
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

// After the writer has stopped: the last correction of the sizes (a writer
// stopped before its end of stream leaves those it wrote first), and the
// file let go.
void FinishUpdatedFile(WavHeaderUpdates& updates);

}  // namespace media
