#pragma once
// Keeps the saved profile beyond the page. In a browser the profile's files live in memory; the
// page copies them to the browser's IndexedDB, where the next visit finds them. Elsewhere the
// files are on disk already and these do nothing.
namespace lh {

// After a commit: the profile is copied soon (the page lets at most one copy run at a time and
// folds requests that come meanwhile into one more).
void persistProfileSoon();
// When the app goes to the background or quits: the copy starts now.
void persistProfileNow();

}  // namespace lh
