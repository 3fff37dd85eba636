// The persisted settings: every value the program keeps between runs, all in
// section "Option" of the per-user profile, with their defaults. Three of
// them are mirrored in process-wide integers of the same names.
#pragma once

namespace settings {

inline constexpr const char* kSection = "Option";

inline constexpr const char* kSoundCaptureIndex = "nSoundCaptureIndex";  // chosen capture device
inline constexpr const char* kCapturePinIndex = "nCapturePinIndex";      // chosen input line
inline constexpr const char* kSearchFlag = "nSearchFlag";                // 1 once the loop-back line was found
inline constexpr const char* kLastOutputFolder = "last_output_folder";   // folder of the last chosen output file
inline constexpr const char* kLastMidiFolder = "LastPhotoFolder";        // folder of the last opened MIDI file
inline constexpr const char* kOnlyOnce = "b_only_once";                  // 1 = the input hint is not shown

inline constexpr int kDefaultIndex = 0;
inline constexpr int kDefaultFlag = 0;

}  // namespace settings

// Mirrors of the persisted integers, shared by the dialog and the capture side.
extern int nSoundCaptureIndex;
extern int nCapturePinIndex;
extern int nSearchFlag;
// Number of capture devices found by the last enumeration; not persisted.
extern int nSoundCaptureCount;
