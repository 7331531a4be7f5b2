#pragma once

// Tells, for the whole run, whether this is the first start of the application's current
// version, so that data kept for an older version can be dropped.
class ApplicationUpdatedService {
public:
    // Compares the application's version with the one stored at the previous start and stores
    // the current one when they differ.
    ApplicationUpdatedService();

    bool VersionUpdated() const { return _isVersionUpdated; }

private:
    static constexpr const char* _prefsKey = "lastBuildVersionKey";
    bool _isVersionUpdated = false;
};
