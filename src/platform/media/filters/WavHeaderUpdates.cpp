#include "platform/media/filters/WavHeaderUpdates.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>

#include "platform/audio/SoundCard.h"
#include "platform/media/gst/GstSupport.h"
#include "platform/media/gst/WavHeaderRepair.h"
#include "platform/media/midi/SmfLimits.h"
#include "platform/system/DebugLog.h"
#include "platform/system/RegularFile.h"

namespace media {
namespace {

constexpr gint64 kDurableIntervalUs = 1000000;
// Running free, the card hands over seconds of audio at once: the writer
// writes it in pieces of this many tenths of a second, the header corrected
// before each, so the header on disk never lags its data by a second.
constexpr guint64 kPieceTenths = 8;
// The card's format, until the writer's header says otherwise.
constexpr guint64 kDefaultBytesPerSecond = guint64{audio::kSampleRate} * audio::kBytesPerFrame;

// The byte rate of the format chunk in a header buffer of the canonical
// layout, or 0.
guint64 ByteRateOf(GstBuffer* buffer) {
    guint8 header[32];
    if (gst_buffer_extract(buffer, 0, header, sizeof header) != sizeof header) return 0;
    if (std::string_view(reinterpret_cast<const char*>(header), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<const char*>(header) + 12, 4) != "fmt ")
        return 0;
    return guint64{header[28]} | guint64{header[29]} << 8 | guint64{header[30]} << 16 | guint64{header[31]} << 24;
}

}  // namespace

class WavHeaderUpdates {
public:
    ~WavHeaderUpdates() { CloseFile(); }

    void SetPath(const std::string& path) {
        std::lock_guard lock(m_mutex);
        m_path = path;
    }

    GstPadProbeReturn OnData(GstPad* pad, GstPadProbeInfo* info) {
        const auto type = GST_PAD_PROBE_INFO_TYPE(info);
        if (type & GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM) {
            OnEvent(GST_PAD_PROBE_INFO_EVENT(info));
            return GST_PAD_PROBE_OK;
        }
        if (m_finishing || !(type & GST_PAD_PROBE_TYPE_BUFFER)) return GST_PAD_PROBE_OK;
        GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        if (m_buffers++ == 0) {
            // The writer opened its file when it started, so the file at the
            // path now is the one it writes; from here on that file is
            // reached through this descriptor alone, whatever is later moved
            // to the path.
            OpenWrittenFile();
            if (const guint64 rate = ByteRateOf(buffer)) m_bytesPerSecond = rate;
        }
        const guint64 pieceBytes = m_bytesPerSecond * kPieceTenths / 10;
        if (pieceBytes > 0 && gst_buffer_get_size(buffer) > pieceBytes) return WriteInPieces(pad, info, pieceBytes);
        // Runs before the writer takes this buffer: what is on disk is a
        // beginning of the file, never a mix of old and new header.
        const gint64 now = g_get_monotonic_time();
        const bool durableDue = now - m_lastDurable >= kDurableIntervalUs;
        // Every half second of audio: what the writer still buffers when the
        // header is updated reaches the disk after it, so the header may lag
        // the data by that much more.
        const bool audioDue = m_bytesSinceUpdate >= m_bytesPerSecond / 2;
        if (m_fd >= 0 && (durableDue || audioDue || FirstDataOnDisk())) {
            // At the free pace a second of audio takes milliseconds: those
            // updates leave the flush to the disk to the once-a-second one.
            if (CorrectWavSizesOf(m_fd, durableDue) == WavSizes::Failed)
                sys::DebugLogF("media", "the header of %s could not be brought up to date", m_openedPath.c_str());
            m_bytesSinceUpdate = 0;
            m_updatedOnce = true;
            if (durableDue) m_lastDurable = now;
        }
        m_bytesSinceUpdate += gst_buffer_get_size(buffer);
        return GST_PAD_PROBE_OK;
    }

    // The streaming thread has stopped when this runs.
    void Finish() {
        if (m_fd < 0) return;
        if (CorrectWavSizesOf(m_fd) == WavSizes::Corrected)
            sys::DebugLogF("media", "corrected the RIFF sizes of %s", m_openedPath.c_str());
        CloseFile();
    }

private:
    // The pieces go through this probe again, on this thread (the stream
    // lock is recursive), each one a buffer of its own for the writer.
    GstPadProbeReturn WriteInPieces(GstPad* pad, GstPadProbeInfo* info, guint64 pieceBytes) {
        GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        const gsize size = gst_buffer_get_size(buffer);
        GstFlowReturn flow = GST_FLOW_OK;
        for (gsize offset = 0; offset < size && flow == GST_FLOW_OK; offset += pieceBytes) {
            GstBuffer* piece =
                gst_buffer_copy_region(buffer, GST_BUFFER_COPY_ALL, offset, std::min<gsize>(pieceBytes, size - offset));
            if (!piece) {
                flow = GST_FLOW_ERROR;
                break;
            }
            flow = gst_pad_chain(pad, piece);  // takes the piece
        }
        gst_buffer_unref(buffer);
        GST_PAD_PROBE_INFO_DATA(info) = nullptr;
        GST_PAD_PROBE_INFO_FLOW_RETURN(info) = flow;
        return GST_PAD_PROBE_HANDLED;
    }

    void OpenWrittenFile() {
        CloseFile();
        {
            std::lock_guard lock(m_mutex);
            m_openedPath = m_path;
        }
        if (m_openedPath.empty()) return;
        m_fd = sys::OpenRegularFile(m_openedPath.c_str(), O_RDWR);
        if (m_fd < 0) sys::DebugLogF("media", "cannot keep the header of %s up to date", m_openedPath.c_str());
    }

    void CloseFile() {
        if (m_fd >= 0) close(m_fd);
        m_fd = -1;
    }

    // Until the first update: whether audio beyond the header has reached
    // the file, so that a recording killed in its first moments already
    // says how much it holds.
    bool FirstDataOnDisk() const {
        if (m_updatedOnce) return false;
        struct stat info {};
        return fstat(m_fd, &info) == 0 && static_cast<std::uint64_t>(info.st_size) > midi::kWavHeaderBytes;
    }

    void OnEvent(GstEvent* event) {
        switch (GST_EVENT_TYPE(event)) {
        case GST_EVENT_STREAM_START:
            CloseFile();
            m_finishing = false;
            m_started = false;
            m_updatedOnce = false;
            m_buffers = 0;
            m_bytesSinceUpdate = 0;
            m_bytesPerSecond = kDefaultBytesPerSecond;
            m_lastDurable = g_get_monotonic_time();
            break;
        case GST_EVENT_SEGMENT:
            // The encoder's second segment goes back to write the final
            // header: from here on the header is the encoder's.
            if (m_started) m_finishing = true;
            m_started = true;
            break;
        case GST_EVENT_EOS:
            m_finishing = true;
            break;
        default:
            break;
        }
    }

    std::mutex m_mutex;
    std::string m_path;
    // Streaming thread only.
    std::string m_openedPath;
    int m_fd = -1;
    guint64 m_buffers = 0;
    guint64 m_bytesSinceUpdate = 0;
    guint64 m_bytesPerSecond = kDefaultBytesPerSecond;
    gint64 m_lastDurable = 0;
    bool m_updatedOnce = false;
    bool m_started = false;
    bool m_finishing = false;
};

WavHeaderUpdates* AddWavHeaderUpdates(GstPad* writerSink) {
    auto* updates = new WavHeaderUpdates;
    gst_pad_add_probe(
        writerSink, static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
        [](GstPad* pad, GstPadProbeInfo* info, gpointer data) {
            return static_cast<WavHeaderUpdates*>(data)->OnData(pad, info);
        },
        updates, [](gpointer data) { delete static_cast<WavHeaderUpdates*>(data); });
    return updates;
}

void SetUpdatedFile(WavHeaderUpdates& updates, const std::string& path) { updates.SetPath(path); }

void FinishUpdatedFile(WavHeaderUpdates& updates) { updates.Finish(); }

}  // namespace media
