// The members of window.external that fuzz_external's first byte picks, in
// the order of that byte (its seeds are written with the same table).
#pragma once

namespace fuzzing {

inline const char* const kExternalMembers[] = {
    "Story.Current", "Story.Bof", "Story.Eof", "Story.First", "Story.Last", "Story.Next", "Story.Prior",
    "Story.NextChapter", "Story.PriorChapter", "Story.GoTo", "WebBrowser.Navigate", "WebBrowser.LocationURL",
    "WebBrowser.LocationName", "WebBrowser.ReadyState", "WebBrowser.GoBack", "WebBrowser.GoForward",
    "WebBrowser.GoHome", "WebBrowser.Refresh", "WebBrowser.Stop", "UserForm.Close", "UserForm.Caption",
    "UserForm.Left", "UserForm.Top", "UserForm.Width", "UserForm.Height", "UserForm.WebBrowser.Navigate",
    "ShowUserForm", "Terminate",
};

}  // namespace fuzzing
