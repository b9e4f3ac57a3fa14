// The system's libcurl, loaded the first time a web address is fetched rather than linked:
// a game that never fetches one (most runs: only a configured address does) never maps it
// or the TLS, Kerberos and LDAP libraries it pulls in (about 4 MB resident).
#pragma once

#include <curl/curl.h>

#include <string>

namespace rt {

// The few libcurl entry points the transfers use, from the loaded library.
struct WebLibrary {
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
};

// Loads libcurl and starts it once per process (on the main thread, before any worker uses
// it). Null, with why set, when it cannot be loaded: the first refusal is logged, and every
// web download then fails with that text while files and the rest of the game go on.
const WebLibrary* webLibrary(std::string& why);

// The file the next web download loads instead of the system's "libcurl.so.4" (tests: one
// that is not there, then the real one again). Main thread, with no web download running.
void setWebLibraryFile(std::string file);

}  // namespace rt
