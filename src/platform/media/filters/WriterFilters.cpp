/*
 * Wraps two GStreamer elements, the WAV encoder and the file sink, as filters with pins. Create
 * makes the object, has Build put the element into the filter's bin and expose its pads, then asks
 * it for the wanted interface. Build also attaches the probes that cap the recording's size and
 * keep the file's header current. The path set by SetFileName goes to both the sink and the header
 * updates.
 */
#include "platform/media/filters/WriterFilters.h"

#include "platform/system/Utf16.h"
#include "platform/media/filters/FilterObject.h"
#include "platform/media/filters/PinObject.h"
#include "platform/media/filters/WavHeaderUpdates.h"
#include "platform/media/filters/WavSizeCap.h"
#include "platform/media/gst/GstSupport.h"

namespace media {
namespace {

class WavDestFilter : public FilterObject<> {
public:
    HRESULT Build() {
        GstElement* encoder = gst::MakeElement("wavenc");
        // A missing encoder plug-in is answered as a class that is not registered, which a caller
        // can tell from the E_FAIL of a pad that could not be exposed.
        if (!encoder) return REGDB_E_CLASSNOTREG;
        gst_bin_add(GST_BIN(m_bin), encoder);
        GstPad* in = AddGhostPad(m_bin, encoder, "sink", "In");
        GstPad* out = AddGhostPad(m_bin, encoder, "src", "Out");
        if (!in || !out) return E_FAIL;
        // This call returns a reference of its own, needed just until the probe is attached; the
        // encoder keeps the pad alive afterwards.
        GstPad* encoderSink = gst_element_get_static_pad(encoder, "sink");
        AddWavSizeCap(encoder, encoderSink);
        gst_object_unref(encoderSink);
        m_in = std::make_unique<PlainPin>(this, u"In", PINDIR_INPUT, in);
        m_out = std::make_unique<PlainPin>(this, u"Out", PINDIR_OUTPUT, out);
        return S_OK;
    }
    FilterRole Role() override { return FilterRole::WavDest; }

protected:
    std::vector<IPin*> Pins() override { return {m_in.get(), m_out.get()}; }

private:
    std::unique_ptr<PlainPin> m_in;
    std::unique_ptr<PlainPin> m_out;
};

class FileWriterFilter : public FilterObject<IFileSinkFilter2> {
public:
    HRESULT Build() {
        m_sink = gst::MakeElement("filesink");
        if (!m_sink) return E_FAIL;
        // Written as it comes, so what is on disk is the recording so far.
        g_object_set(m_sink, "sync", FALSE, "async", FALSE, nullptr);
        gst_bin_add(GST_BIN(m_bin), m_sink);
        GstPad* in = AddGhostPad(m_bin, m_sink, "sink", "in");
        if (!in) return E_FAIL;
        GstPad* sinkPad = gst_element_get_static_pad(m_sink, "sink");
        // Must be set before SetFileName or FinishWrittenFile runs, as both dereference it without
        // a check; Create hands out no filter whose Build failed.
        m_headerUpdates = AddWavHeaderUpdates(sinkPad);
        gst_object_unref(sinkPad);
        m_in = std::make_unique<PlainPin>(this, u"in", PINDIR_INPUT, in);
        return S_OK;
    }
    FilterRole Role() override { return FilterRole::FileWriter; }
    std::string FilePath() override { return m_path; }
    void FinishWrittenFile() override { FinishUpdatedFile(*m_headerUpdates); }

    HRESULT SetFileName(LPCOLESTR file, const AM_MEDIA_TYPE*) override {
        if (!file) return E_POINTER;
        std::string path = sys::Utf16ToUtf8(file);
        if (path.empty()) return E_INVALIDARG;
        GstState state = GST_STATE_NULL;
        // The zero timeout reads the current state without waiting for a change under way. Stopped
        // and ready both pass the test below; paused and playing are refused, and the former path
        // stays.
        gst_element_get_state(m_bin, &state, nullptr, 0);
        if (state > GST_STATE_READY) return VFW_E_NOT_STOPPED;
        m_path = path;
        g_object_set(m_sink, "location", m_path.c_str(), nullptr);
        // The header updates open this path themselves when the first buffer arrives, so it must
        // name the same file as the sink's location.
        SetUpdatedFile(*m_headerUpdates, m_path);
        return S_OK;
    }
    HRESULT GetCurFile(LPOLESTR* file, AM_MEDIA_TYPE*) override {
        if (file) *file = nullptr;
        return E_NOTIMPL;
    }
    HRESULT SetMode(DWORD flags) override {
        // Zero and the overwrite flag are accepted; any other bit is refused and leaves the stored
        // mode as it was.
        if (flags & ~DWORD{AM_FILE_OVERWRITE}) return E_INVALIDARG;
        m_mode = flags;
        // filesink replaces the file unless told to append, which is what
        // overwrite mode means; without it the old content would stay past
        // a shorter recording, so it is replaced as well.
        return S_OK;
    }
    HRESULT GetMode(DWORD* flags) override {
        if (!flags) return E_POINTER;
        *flags = m_mode;
        return S_OK;
    }
    // The class lists IFileSinkFilter2 alone, so a query for its base IFileSinkFilter is answered
    // here.
    com::detail::FoundInterface FindExtraInterface(REFIID iid) override {
        if (iid == IFileSinkFilter::kIid)
            return {static_cast<IFileSinkFilter*>(static_cast<IFileSinkFilter2*>(this)), IFileSinkFilter::kName};
        return {};
    }

protected:
    std::vector<IPin*> Pins() override { return {m_in.get()}; }

private:
    GstElement* m_sink = nullptr;                 // owned by the bin
    WavHeaderUpdates* m_headerUpdates = nullptr;  // owned by the sink's pad
    std::unique_ptr<PlainPin> m_in;
    std::string m_path;
    DWORD m_mode = 0;
};

template <typename Filter>
HRESULT Create(REFIID iid, void** out) {
    gst::EnsureInitialised();
    com::Ptr<Filter> filter = com::MakeObject<Filter>();
    HRESULT hr = filter->Build();
    if (FAILED(hr)) return hr;
    // The caller's reference comes from QueryInterface, while the local one is dropped on return.
    // A failed Build or an unsupported interface therefore leaves no filter behind.
    return filter->QueryInterface(iid, out);
}

}  // namespace

HRESULT CreateWavDestFilter(REFIID iid, void** out) { return Create<WavDestFilter>(iid, out); }
HRESULT CreateFileWriterFilter(REFIID iid, void** out) { return Create<FileWriterFilter>(iid, out); }

bool WavEncoderInstalled() {
    gst::EnsureInitialised();
    // Finds the factory without creating an element; a factory that is found comes with a
    // reference to give back.
    GstElementFactory* factory = gst_element_factory_find("wavenc");
    if (!factory) return false;
    gst_object_unref(factory);
    return true;
}

}  // namespace media
