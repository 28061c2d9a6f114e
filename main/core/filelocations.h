// Where Harvel's files live; every reader and writer of them asks here.
//
// The program folder holds what ships with the program: Harvel, Tutorel,
// rename, the libraries, Harvel_Logo.bmp and the shipped def4.txt (the form
// defaults). A user who can write the program folder (the build folder,
// root running an install of root's) keeps everything there: def4.txt and
// the default database Start.mdb, which is also the folder the Database
// panel's lists and Create start in.
//
// A user who cannot write it (an install of root's run by another user) gets
// files of their own instead, as the desktop's rules for configuration and
// data say:
//   def4.txt   $XDG_CONFIG_HOME/Harvel/def4.txt (normally ~/.config/Harvel/),
//              made at the first start as a copy of the program folder's;
//   Start.mdb  $XDG_DATA_HOME/Harvel/Start.mdb (normally
//              ~/.local/share/Harvel/), made there when missing; the
//              Database panel's lists and Create start in that folder.
// The viewer, the logo and rename are always the program folder's, and
// update.ini is always $XDG_CONFIG_HOME/Harvel/update.ini.
#pragma once

#include <string>

namespace harvel {

// The user's own folders of Harvel. An XDG variable counts only when it
// holds an absolute path; otherwise the folder lies in the home folder
// ($HOME, else the user's entry in the password database).
struct UserFolders {
    std::string config;  // $XDG_CONFIG_HOME/Harvel, normally ~/.config/Harvel
    std::string data;    // $XDG_DATA_HOME/Harvel, normally ~/.local/share/Harvel
};
UserFolders userFolders();

struct FileLocations {
    std::string programFolder;        // absolute, without a trailing "/"
    bool ownProgramFolder = true;     // the user can write the program folder
    std::string settingsFile;         // the def4.txt start-up reads and Exit writes
    std::string shippedSettingsFile;  // the program folder's def4.txt
    // The folder of the default database, where the Database panel's lists
    // and Create start; the program's working folder, so that a stored name
    // without a folder lies there too.
    std::string dataFolder;
    std::string defaultDatabase;     // Start.mdb in dataFolder
    std::string updateSettingsFile;  // update.ini
};

// Where the files live for a program in `programFolder`, decided by whether
// the user can write it.
FileLocations fileLocations(const std::string& programFolder);
// The same for a given answer and given user folders.
FileLocations fileLocations(const std::string& programFolder, bool ownProgramFolder, const UserFolders& user);

// update.ini in the user's configuration folder.
std::string updateSettingsFile(const UserFolders& user);

// Whether this user may create and rename files in `folder` (a read-only
// mount counts as not writable, also for root).
bool canWriteFolder(const std::string& folder);

// Makes `folder` and the folders above it that are missing, each new one for
// this user only, as the desktop's rules ask. False (errno set) when one
// cannot be made or the path names something that is no folder.
bool makeFolders(const std::string& folder);

// The user's own def4.txt, made at the first start: when the program folder
// is not the user's and the user has no settings file yet, the program
// folder's def4.txt is copied there (whole or not at all). False (errno set)
// when the copy could not be made (start-up then reads the program folder's
// file, and Exit says that it cannot write the user's).
bool provideOwnSettings(const FileLocations& locations);

}  // namespace harvel
