/*
 * Receives pipeline messages in the thread that posts them, asks the current run whether an end of
 * stream or an error may pass, and pushes what passes into the event queue. The run is swapped by
 * the graph's control calls while streaming threads read it, so a mutex guards the pointer.
 */
#include "platform/media/graph/GraphBus.h"

#include "platform/media/filters/WavSizeCap.h"
#include "platform/media/gst/GstSupport.h"
#include "platform/system/DebugLog.h"
#include "platform/system/LastError.h"

namespace media {
namespace {

// Error codes are unique only within their domain, so the domain is compared first. An unlisted
// code, a foreign domain or a null error ends as E_FAIL; a full disk gives 0x80070070.
HRESULT HResultOfError(const GError* error) {
    if (error && error->domain == WavSizeCapErrorQuark()) return HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
    if (error && error->domain == GST_RESOURCE_ERROR) {
        switch (error->code) {
        case GST_RESOURCE_ERROR_NO_SPACE_LEFT:
            return HRESULT_FROM_WIN32(112);  // disk full
        case GST_RESOURCE_ERROR_OPEN_WRITE:
        case GST_RESOURCE_ERROR_OPEN_READ_WRITE:
            return E_ACCESSDENIED;
        case GST_RESOURCE_ERROR_WRITE:
            return HRESULT_FROM_WIN32(29);  // write fault
        default:
            break;
        }
    }
    return E_FAIL;
}

}  // namespace

void GraphBus::Listen(GstElement* pipeline) {
    GstBus* bus = gst_element_get_bus(pipeline);
    // The handler gets a bare pointer to this object, so StopListening has to come before the
    // object goes.
    gst_bus_set_sync_handler(bus, &GraphBus::OnBusMessage, this, nullptr);
    gst_object_unref(bus);
}

void GraphBus::StopListening(GstElement* pipeline) {
    GstBus* bus = gst_element_get_bus(pipeline);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
}

// Returns a counted copy, so the run stays alive for the caller even if SetRun replaces it
// meanwhile, and the lock is not held while the run is asked.
std::shared_ptr<RunState> GraphBus::CurrentRun() const {
    std::lock_guard lock(m_mutex);
    return m_run;
}

void GraphBus::SetRun(std::shared_ptr<RunState> run) {
    std::lock_guard lock(m_mutex);
    m_run = std::move(run);
}

GstBusSyncReply GraphBus::OnBusMessage(GstBus*, GstMessage* message, gpointer self) {
    static_cast<GraphBus*>(self)->OnMessage(message);
    // A handler that answers GST_BUS_DROP has to release the message itself. Dropping also keeps
    // messages from piling up on a bus nobody pops.
    gst_message_unref(message);
    return GST_BUS_DROP;
}

void GraphBus::OnMessage(GstMessage* message) {
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS: {
        std::shared_ptr<RunState> run = CurrentRun();
        if (!run || run->OnEndOfStream()) m_events->Push(EC_COMPLETE, S_OK, 0);
        break;
    }
    case GST_MESSAGE_ERROR: {
        GError* error = nullptr;
        gchar* detail = nullptr;
        gst_message_parse_error(message, &error, &detail);
        // The HRESULT is worked out here because the error is freed before the event is pushed.
        HRESULT hr = HResultOfError(error);
        sys::DebugLogF("media", "graph error from %s: %s (%s)", GST_OBJECT_NAME(GST_MESSAGE_SRC(message)),
                       error ? error->message : "?", detail ? detail : "");
        g_clear_error(&error);
        g_free(detail);
        std::shared_ptr<RunState> run = CurrentRun();
        if (!run || run->OnError()) m_events->Push(EC_ERRORABORT, hr, 0);
        break;
    }
    case GST_MESSAGE_WARNING: {
        GError* error = nullptr;
        gst_message_parse_warning(message, &error, nullptr);
        sys::DebugLogF("media", "graph warning: %s", error ? error->message : "?");
        g_clear_error(&error);
        break;
    }
    default:
        break;
    }
}

}  // namespace media
