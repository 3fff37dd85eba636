/*
 * Runs GTK's file chooser for one request and turns the answer into a FileChooserResult.
 * RunFileChooserDialog builds the dialog, blocks in gtk_dialog_run and destroys the dialog before
 * returning. While it blocks, g_running lets CancelRunningFileChooser reach the dialog from code
 * that the nested loop dispatches.
 */
#include "platform/display/gtk/GtkFileChooser.h"

#include <gtk/gtk.h>

#include <vector>

#include "platform/display/gtk/GtkBackend.h"

namespace display::gtk {

std::string CaseBlindGlob(const std::string& pattern) {
    if (pattern == "*.*") return "*";
    std::string glob;
    for (char c : pattern) {
        // Only ASCII letters are doubled; wildcards, digits and the bytes of UTF-8 characters pass
        // through unchanged.
        if (g_ascii_isalpha(c)) {
            glob += '[';
            glob += g_ascii_tolower(c);
            glob += g_ascii_toupper(c);
            glob += ']';
        } else {
            glob += c;
        }
    }
    return glob;
}

namespace {

// The chooser owns the filters it was given; these pointers stay valid until
// the dialog is destroyed.
std::vector<GtkFileFilter*> AddFilters(GtkFileChooser* chooser, const std::vector<FileChooserFilter>& wanted) {
    // Keeps the order of the request, so an index here is also an index into request.filters.
    std::vector<GtkFileFilter*> added;
    for (const FileChooserFilter& each : wanted) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, each.description.c_str());
        for (const std::string& pattern : each.patterns)
            gtk_file_filter_add_pattern(filter, CaseBlindGlob(pattern).c_str());
        gtk_file_chooser_add_filter(chooser, filter);
        added.push_back(filter);
    }
    return added;
}

void PlaceAtStart(GtkFileChooser* chooser, const FileChooserRequest& request) {
    if (!request.initialFolder.empty()) gtk_file_chooser_set_current_folder(chooser, request.initialFolder.c_str());
    if (request.initialName.empty()) return;
    // A save name may belong to a file that does not exist yet, so it is only typed into the name
    // field. For opening, the name is selected only if it is a regular file in the initial folder.
    if (request.kind == FileChooserRequest::Kind::Save) {
        gtk_file_chooser_set_current_name(chooser, request.initialName.c_str());
        return;
    }
    gchar* path = g_build_filename(request.initialFolder.c_str(), request.initialName.c_str(), nullptr);
    if (g_file_test(path, G_FILE_TEST_IS_REGULAR)) gtk_file_chooser_select_filename(chooser, path);
    g_free(path);
}

// The chooser in gtk_dialog_run now; one at a time, as its dialog is modal.
GtkWidget* g_running = nullptr;

}  // namespace

bool CancelRunningFileChooser() {
    if (!g_running) return false;
    // This only makes gtk_dialog_run return; RunFileChooserDialog still reads the dialog
    // afterwards and destroys it itself.
    gtk_dialog_response(GTK_DIALOG(g_running), GTK_RESPONSE_CANCEL);
    return true;
}

FileChooserResult RunFileChooserDialog(const FileChooserRequest& request) {
    const bool save = request.kind == FileChooserRequest::Kind::Save;
    GtkWidget* owner = request.transientFor ? WindowOf(request.transientFor) : nullptr;
    GtkWidget* dialog =
        gtk_file_chooser_dialog_new(request.title.c_str(), owner ? GTK_WINDOW(owner) : nullptr,
                                    save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel",
                                    GTK_RESPONSE_CANCEL, save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, request.confirmOverwrite ? TRUE : FALSE);

    const std::vector<GtkFileFilter*> filters = AddFilters(chooser, request.filters);
    // An index outside the list is ignored, and the choice of filter is left to GTK.
    if (request.selectedFilter >= 0 && std::size_t(request.selectedFilter) < filters.size())
        gtk_file_chooser_set_filter(chooser, filters[std::size_t(request.selectedFilter)]);
    PlaceAtStart(chooser, request);

    FileChooserResult result;
    // A new result says NoChooser, which would be untrue here. Cancelled then holds for every
    // ending except an accepted file with a path, including closing the dialog.
    result.outcome = FileChooserResult::Outcome::Cancelled;
    g_running = dialog;
    const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
    g_running = nullptr;
    if (response == GTK_RESPONSE_ACCEPT) {
        // Null when the selection has no local file name; the outcome then stays Cancelled.
        if (gchar* path = gtk_file_chooser_get_filename(chooser)) {
            result.outcome = FileChooserResult::Outcome::Chosen;
            result.path = path;
            g_free(path);
        }
    }
    // Read before the dialog is destroyed, because the filters go with it. It is reported after a
    // cancel too, and stays -1 when no filter of the request is active.
    GtkFileFilter* active = gtk_file_chooser_get_filter(chooser);
    for (std::size_t i = 0; i < filters.size(); ++i)
        if (filters[i] == active) result.selectedFilter = int(i);
    gtk_widget_destroy(dialog);
    return result;
}

}  // namespace display::gtk
