#pragma once
// What a folder says about a project's progress payments and its invoice file sets: the highest
// progress payment saved ("n.AZ_<project>.srd"), the lock the project's progress-payment file is
// to hold, and whether a file set is there already. The save and the open of the main window ask
// here, so that a counter file that says less than the sets beside it never lets a progress
// payment be numbered twice.
#include <QString>

namespace workbench {

// The highest n of a file "<n>.AZ_<project>.srd" in folder (n a whole number of 1 or more written
// in digits only); 0 when there is none or the folder cannot be read.
int highestSavedAz(const QString& folder, const QString& project);

// The lock to keep: the highest of lock (the window's), stored (what the project's file holds) and
// highestSaved, as a whole number's text. A text that is no whole number counts as 0.
QString projectLock(const QString& lock, const QString& stored, int highestSaved);

// The first file of the invoice file set base (".srd", ".sdd", ... without the project file) that
// exists, or an empty text when none does.
QString existingSetFile(const QString& base);

// The heading of an opened invoice: its number (ed_az) and the heading its file holds when it was
// opened, and the heading the window showed then (for the last progress payment the proposal for
// the next one).
struct OpenedHeading {
    QString az;
    QString own;
    QString shown;
};

// The heading to store with an invoice whose window shows shown and whose number is az. While the
// window still shows what the open of opened showed and the number is still the one opened, the
// invoice keeps its own heading: the proposal for the next progress payment is no heading of this
// one, and a save that makes no next progress payment never renumbers the invoice. Otherwise, and
// without an invoice opened, what the window shows.
QString headingToStore(const QString& shown, const QString& az, const OpenedHeading* opened);

// Whether base names the same file set as loaded (the base of the loaded invoice): the same
// ".srd" file, also when reached by another path.
bool sameFileSet(const QString& base, const QString& loaded);

} // namespace workbench
