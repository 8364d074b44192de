#pragma once
// The engine context's own instances of the platform services that have no component:
// the HTTP client (polled at the start of every frame, so completions reach the main thread
// through the frame loop) and the preference store (opened in the private directory on first use).
namespace engine {

class HttpClient;
class PrefStore;

HttpClient& Http();
PrefStore& Prefs();

}  // namespace engine
