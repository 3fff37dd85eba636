#include "platform/media/filters/WavHeaderUpdates.h"

#include <mutex>

#include "platform/media/gst/GstSupport.h"
#include "platform/media/gst/WavHeaderRepair.h"

namespace media {

constexpr gint64 kUpdateIntervalUs = 1000000;

class WavHeaderUpdates {
public:
    void SetPath(const std::string& path) {
        std::lock_guard lock(m_mutex);
        m_path = path;
    }

    GstPadProbeReturn OnData(GstPadProbeInfo* info) {
        const auto type = GST_PAD_PROBE_INFO_TYPE(info);
        if (type & GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM) {
            OnEvent(GST_PAD_PROBE_INFO_EVENT(info));
            return GST_PAD_PROBE_OK;
        }
        const gint64 now = g_get_monotonic_time();
        if (m_finishing || now - m_lastUpdate < kUpdateIntervalUs) return GST_PAD_PROBE_OK;
        m_lastUpdate = now;
        // Runs before the writer takes this buffer: what is on disk is a
        // beginning of the file, never a mix of old and new header.
        std::string path;
        {
            std::lock_guard lock(m_mutex);
            path = m_path;
        }
        if (!path.empty() && CorrectWavSizes(path, true) == WavSizes::Failed)
            gst::Log("media: the header of %s could not be brought up to date\n", path.c_str());
        return GST_PAD_PROBE_OK;
    }

private:
    void OnEvent(GstEvent* event) {
        switch (GST_EVENT_TYPE(event)) {
        case GST_EVENT_STREAM_START:
            m_finishing = false;
            m_started = false;
            m_lastUpdate = g_get_monotonic_time();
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
    gint64 m_lastUpdate = 0;
    bool m_started = false;
    bool m_finishing = false;
};

WavHeaderUpdates* AddWavHeaderUpdates(GstPad* writerSink) {
    auto* updates = new WavHeaderUpdates;
    gst_pad_add_probe(
        writerSink, static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
        [](GstPad*, GstPadProbeInfo* info, gpointer data) {
            return static_cast<WavHeaderUpdates*>(data)->OnData(info);
        },
        updates, [](gpointer data) { delete static_cast<WavHeaderUpdates*>(data); });
    return updates;
}

void SetUpdatedFile(WavHeaderUpdates& updates, const std::string& path) { updates.SetPath(path); }

}  // namespace media
