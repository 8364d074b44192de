#pragma once
// HttpClient: HTTP requests that never block a frame.
//
// Send starts a request and returns at once; Poll, called once per frame on the main thread,
// moves every transfer along without waiting and completes the finished ones: their result is
// set and their onComplete runs, exactly once, inside Poll. Only http and https are spoken
// (redirects included, at most 5).
//
// The HTTP library is a plugin, loaded once per process when the first request is sent (making
// a client loads nothing): on a thread of its own, so that Send does not wait for it. Requests
// sent meanwhile wait, and start at the first Poll after it is ready. If it cannot be loaded,
// every request waiting and every later one fails as a ConnectionError whose error() says "HTTP
// is not available: " and why, naming the file tried.
//
// A request fails as:
//   ConnectionError  no connection (refused, no such host, TLS failure), no HTTP library (see
//                    above), or a request that could not be started: an empty address, one
//                    without a scheme or of another scheme, an unknown method, a line break in a
//                    header or the content type (each completes at the next Poll), or an address
//                    the library's parser refuses (at the first Poll once the library is loaded);
//   ProtocolError    the server answered with status 400 or above (responseCode() has it), or
//                    broke the protocol (malformed answer, too many redirects);
//   Timeout          the whole request took longer than timeoutSeconds;
//   TooLarge         the answer's body is longer than maxBytes (the transfer stops there);
//   Aborted          Abort() or AbortAll() was called before it finished.
//
// Destroying the client aborts the requests still in flight without calling them back. Main
// thread only; onComplete may send new requests.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using HttpFields = std::vector<std::pair<std::string, std::string>>;

struct HttpRequestDesc {
  std::string method = "GET";  // "GET", "POST", "PUT" or "HEAD"
  std::string url;
  HttpFields headers;          // sent as "name: value"
  std::string body;            // POST and PUT
  std::string contentType;     // Content-Type of the body; empty = none given
  float timeoutSeconds = 10;   // the whole request; 0 or less = no limit
  size_t maxBytes = 0;         // the longest answer body taken; 0 = no limit

  static HttpRequestDesc Get(std::string url);
  static HttpRequestDesc Head(std::string url);
  // A POST of `fields` as an HTML form (application/x-www-form-urlencoded, UTF-8): each name and
  // value escaped, pairs joined by '&'.
  // Letters, digits and "*-._" stay, a blank becomes '+', every other byte becomes %XX.
  static HttpRequestDesc PostForm(std::string url, const HttpFields& fields);
  static HttpRequestDesc Put(std::string url, std::string body, std::string contentType);
};

class HttpClient;

class HttpRequest {
 public:
  enum class Result { InProgress, Success, ConnectionError, ProtocolError, Timeout, Aborted, TooLarge };

  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  bool isDone() const { return result_ != Result::InProgress; }
  // 0 to 1: the share of the answer received when its length is known; 1 once done.
  float progress() const { return isDone() ? 1.0f : progress_; }
  Result result() const { return result_; }
  // The status of the last answer (after redirects); 0 when none came.
  long responseCode() const { return responseCode_; }
  // The body of the answer (also for an error status).
  const std::string& text() const { return text_; }
  // Empty on success; otherwise what went wrong, in plain words.
  const std::string& error() const { return error_; }
  // The headers of the last answer, in order, names as sent.
  const HttpFields& responseHeaders() const { return responseHeaders_; }
  // The value of a response header, the name compared without case; empty when absent.
  std::string responseHeader(std::string_view name) const;
  const HttpRequestDesc& desc() const { return desc_; }

  // Stops the transfer now: the request is done with Result::Aborted, and its onComplete runs at
  // the next Poll. Does nothing once the request is done.
  void Abort();

  // Called exactly once, from HttpClient::Poll, when the request completes.
  std::function<void(HttpRequest&)> onComplete;

 private:
  friend class HttpClient;
  struct Transfer;  // the transfer's state while in flight
  explicit HttpRequest(HttpRequestDesc desc);

  HttpRequestDesc desc_;
  Result result_ = Result::InProgress;
  long responseCode_ = 0;
  float progress_ = 0;
  std::string text_;
  std::string error_;
  HttpFields responseHeaders_;
  HttpClient* client_ = nullptr;      // while the client holds the request
  std::unique_ptr<Transfer> transfer_;  // while in flight
  bool callbackDue_ = false;          // done, onComplete not yet called
  bool startFailed_ = false;          // could not be started; fails at the next Poll
  std::string startError_;
  bool waiting_ = false;              // to be started once the HTTP library is loaded
};

class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  std::shared_ptr<HttpRequest> Send(HttpRequestDesc desc);
  // Advances every transfer without waiting and completes the finished requests.
  void Poll();
  // Aborts every request not yet done; each one's onComplete runs at the next Poll.
  void AbortAll();
  // Requests the client still holds: not done, or done and not yet called back.
  size_t pendingCount() const { return requests_.size(); }

 private:
  friend class HttpRequest;
  struct Library;  // the HTTP library: not asked for, loading, loaded or refused

  // Starts the transfer of `r` once the library is loaded; what went wrong when it cannot.
  std::string Start(HttpRequest& r);
  // Starts the waiting requests, or fails them when the library was refused.
  void StartWaiting();
  void Finish(HttpRequest& r, HttpRequest::Result result, std::string error);
  void Detach(HttpRequest& r);

  bool polling_ = false;
  std::unique_ptr<Library> library_;
  std::vector<std::shared_ptr<HttpRequest>> requests_;
  std::vector<std::shared_ptr<HttpRequest>> completing_;  // reused by Poll
};

}  // namespace engine
