/*
 * Sends HTTP requests through curl's multi interface without waiting for them. Send queues a
 * request and starts it, or leaves it waiting until the curl library has loaded; after that a
 * transfer advances only inside Poll. Poll turns curl's verdict into a result, and Finish releases
 * the curl handle and marks the callback as due. Callbacks run at the end of Poll, once finished
 * requests have left the queue. Nothing here locks the shared queue, so the client and its
 * requests belong on one thread.
 */
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <exception>

#include "engine/base/Log.h"
#include "engine/net/detail/CurlLoader.h"

namespace engine {
namespace {

using net_detail::CurlApi;

std::string Lower(std::string_view s) {
  std::string out(s);
  // tolower is undefined for negative values, so a char must pass through unsigned char first.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

// Works byte by byte. "a b&c" becomes "a+b%26c": the blank has its own short form, and & is 0x26,
// written as its high and low half.
void AppendFormEscaped(std::string& out, std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '*' || c == '-' || c == '.' || c == '_') {
      out.push_back(static_cast<char>(c));
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
}

// Why a request cannot be started, as far as that is known without the HTTP library; empty
// when nothing is wrong.
std::string CheckDesc(const HttpRequestDesc& d) {
  if (d.method != "GET" && d.method != "POST" && d.method != "PUT" && d.method != "HEAD") {
    return "unsupported HTTP method \"" + d.method + "\" (GET, POST, PUT or HEAD)";
  }
  if (d.url.empty()) return "empty URL";
  const auto colon = d.url.find("://");
  if (colon == std::string::npos) return "malformed URL \"" + d.url + "\" (no scheme)";
  const std::string scheme = Lower(std::string_view(d.url).substr(0, colon));
  if (scheme != "http" && scheme != "https") {
    return "unsupported URL scheme \"" + scheme + "\" in \"" + d.url + "\" (only http and https)";
  }
  for (const auto& [name, value] : d.headers) {
    // A line break would end the header line early, a colon would split the name elsewhere, and a
    // NUL would cut the C string handed to curl.
    if (name.empty() || name.find_first_of(":\r\n", 0) != std::string::npos || name.find('\0') != std::string::npos ||
        value.find_first_of("\r\n", 0) != std::string::npos || value.find('\0') != std::string::npos) {
      return "invalid request header \"" + name + "\"";
    }
  }
  if (d.contentType.find_first_of("\r\n") != std::string::npos || d.contentType.find('\0') != std::string::npos) {
    return "invalid content type";
  }
  return {};
}

// What the library's URL parser finds wrong with `url`; empty when it is sound.
std::string CheckUrl(const CurlApi& curl, const std::string& url) {
  CURLU* u = curl.url();
  if (!u) return "out of memory";
  std::string problem;
  const CURLUcode rc = curl.urlSet(u, CURLUPART_URL, url.c_str(), 0);
  if (rc != CURLUE_OK) {
    problem = "malformed URL \"" + url + "\": " + curl.urlStrerror(rc);
  } else {
    char* host = nullptr;
    if (curl.urlGet(u, CURLUPART_HOST, &host, 0) != CURLUE_OK || !host || !*host) {
      problem = "malformed URL \"" + url + "\": no host";
    }
    // curl allocated host, so curl has to free it; the URL handle goes back below on both paths.
    curl.free(host);
  }
  curl.urlCleanup(u);
  return problem;
}

bool HasHeader(const HttpFields& headers, std::string_view name) {
  return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return EqualsNoCase(h.first, name); });
}

// ProtocolError collects the cases where a server answered but the exchange was broken; codes not
// listed count as connection errors. Poll overrides the outcome for oversized answers and for HTTP
// status codes from 400.
HttpRequest::Result ResultOf(CURLcode rc) {
  switch (rc) {
    case CURLE_OK: return HttpRequest::Result::Success;
    case CURLE_OPERATION_TIMEDOUT: return HttpRequest::Result::Timeout;
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_PARTIAL_FILE:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_RANGE_ERROR: return HttpRequest::Result::ProtocolError;
    default: return HttpRequest::Result::ConnectionError;
  }
}

}  // namespace

// ---- descriptions ----

HttpRequestDesc HttpRequestDesc::Get(std::string url) {
  HttpRequestDesc d;
  d.method = "GET";
  d.url = std::move(url);
  return d;
}

HttpRequestDesc HttpRequestDesc::Head(std::string url) {
  HttpRequestDesc d;
  d.method = "HEAD";
  d.url = std::move(url);
  return d;
}

HttpRequestDesc HttpRequestDesc::PostForm(std::string url, const HttpFields& fields) {
  HttpRequestDesc d;
  d.method = "POST";
  d.url = std::move(url);
  d.contentType = "application/x-www-form-urlencoded";
  for (const auto& [name, value] : fields) {
    // Each field adds at least "=", so an empty body means the first field, even when names are
    // empty. ("q", "a b") and ("n", "1") give "q=a+b&n=1".
    if (!d.body.empty()) d.body.push_back('&');
    AppendFormEscaped(d.body, name);
    d.body.push_back('=');
    AppendFormEscaped(d.body, value);
  }
  return d;
}

HttpRequestDesc HttpRequestDesc::Put(std::string url, std::string body, std::string contentType) {
  HttpRequestDesc d;
  d.method = "PUT";
  d.url = std::move(url);
  d.body = std::move(body);
  d.contentType = std::move(contentType);
  return d;
}

// ---- one transfer ----

struct HttpRequest::Transfer {
  HttpRequest* request = nullptr;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string statusLine;  // of the last answer, e.g. "HTTP/1.1 404 Not Found"
  // curl writes here through a stored pointer, so the Transfer must keep its address while the
  // easy handle lives.
  char errorBuffer[CURL_ERROR_SIZE] = {};
  bool tooLarge = false;  // the body passed the request's maxBytes

  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const size_t n = size * count;
    const size_t cap = t->request->desc_.maxBytes;
    // maxBytes 0 means no limit. With a limit of 100 and 90 bytes held, a chunk of 20 stops the
    // transfer; none of it is stored.
    if (cap > 0 && t->request->text_.size() + n > cap) {
      t->tooLarge = true;
      return 0;  // curl stops the transfer
    }
    t->request->text_.append(data, n);
    return n;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const std::string_view line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
      // A new answer (after a redirect or an interim 1xx): its headers replace the earlier ones.
      t->statusLine = std::string(TrimBlanks(line));
      t->request->responseHeaders_.clear();
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
      // Splits at the first colon, so "X: a:b" yields "X" and "a:b". The blank line ending the
      // headers has no colon and is skipped.
      t->request->responseHeaders_.emplace_back(std::string(TrimBlanks(line.substr(0, colon))),
                                                std::string(TrimBlanks(line.substr(colon + 1))));
    }
    return size * count;
  }

  static int OnProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(self);
    // The total is 0 while the length is unknown; progress then keeps its last value.
    if (dlTotal > 0) {
      t->request->progress_ = std::min(1.0f, static_cast<float>(static_cast<double>(dlNow) / static_cast<double>(dlTotal)));
    }
    return 0;
  }
};

HttpRequest::HttpRequest(HttpRequestDesc desc) : desc_(std::move(desc)) {}

HttpRequest::~HttpRequest() = default;

std::string HttpRequest::responseHeader(std::string_view name) const {
  for (const auto& [n, v] : responseHeaders_) {
    // Only the first of several equal names is returned, and a missing header looks the same as an
    // empty one.
    if (EqualsNoCase(n, name)) return v;
  }
  return {};
}

void HttpRequest::Abort() {
  // client_ is null once the client has let go of the request. Otherwise the callback still comes,
  // from a Poll and not from inside Abort.
  if (isDone() || !client_) return;
  client_->Finish(*this, Result::Aborted, "aborted");
}

// ---- the HTTP library ----

struct HttpClient::Library {
  const CurlApi* api = nullptr;  // loaded, with `multi` made
  CURLM* multi = nullptr;
  std::string refusal;           // why no request can be sent, once known

  bool known() const { return api || !refusal.empty(); }

  // Whether this client knows the answer: it takes it once the process has it, and until then
  // makes sure the load is under way (on a thread of its own). Never waits.
  bool Arrived() {
    if (known()) return true;
    net_detail::StartLoadingCurl();
    if (!net_detail::CurlAnswered()) return false;
    std::string error;
    const CurlApi* loaded = net_detail::LoadCurl(&error);  // answered: returns at once
    if (!loaded) {
      refusal = std::move(error);
    } else if (!(multi = loaded->multiInit())) {
      refusal = "the HTTP client could not start";
    } else {
      // Set last, so a non-null api implies that multi exists, on which Start and Poll rely.
      api = loaded;
    }
    return true;
  }
};

// ---- the client ----

HttpClient::HttpClient() : library_(std::make_unique<Library>()) {}

HttpClient::~HttpClient() {
  // Requests still held are dropped without being called back.
  for (auto& r : requests_) {
    Detach(*r);
    if (!r->isDone()) {
      r->result_ = HttpRequest::Result::Aborted;
      r->error_ = "aborted: the HTTP client was shut down";
    }
    r->onComplete = nullptr;
    r->callbackDue_ = false;
    // Callers may still hold the request; with no client, a later Abort returns at once instead of
    // reaching a destroyed object.
    r->client_ = nullptr;
  }
  requests_.clear();
  if (library_->multi) library_->api->multiCleanup(library_->multi);
}

std::shared_ptr<HttpRequest> HttpClient::Send(HttpRequestDesc desc) {
  std::shared_ptr<HttpRequest> request(new HttpRequest(std::move(desc)));
  HttpRequest& r = *request;
  r.client_ = this;
  requests_.push_back(request);

  std::string problem = CheckDesc(r.desc_);
  if (problem.empty()) {
    Library& lib = *library_;
    if (lib.Arrived()) StartWaiting();  // those sent earlier first
    if (!lib.known()) {
      r.waiting_ = true;
      return request;
    }
    problem = lib.api ? Start(r) : lib.refusal;
  }
  if (!problem.empty()) {
    // Kept for the next Poll instead of finishing here, so the caller can still set onComplete on
    // the returned request and hear of the failure there.
    r.startFailed_ = true;
    r.startError_ = std::move(problem);
  }
  return request;
}

// Returns an empty string on success; otherwise the reason, with no curl handle left behind.
std::string HttpClient::Start(HttpRequest& r) {
  const CurlApi& curl = *library_->api;
  const HttpRequestDesc& d = r.desc_;
  if (std::string problem = CheckUrl(curl, d.url); !problem.empty()) return problem;
  CURL* easy = curl.easyInit();
  if (!easy) return "out of memory";

  auto t = std::make_unique<HttpRequest::Transfer>();
  t->request = &r;
  t->easy = easy;
  // Lets Poll get from a finished easy handle back to its request.
  curl.easySetopt(easy, CURLOPT_PRIVATE, static_cast<void*>(&r));
  curl.easySetopt(easy, CURLOPT_URL, d.url.c_str());
  curl.easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are followed up to five times, so their targets need the same limit on schemes.
  curl.easySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl.easySetopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl.easySetopt(easy, CURLOPT_MAXREDIRS, 5L);
  // Keeps curl from using signals for its timeouts, which does not mix with threads.
  curl.easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl.easySetopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
  if (d.timeoutSeconds > 0 && std::isfinite(d.timeoutSeconds)) {
    // At least 1 ms, because curl takes 0 as no timeout: 0.0004 s would round to 0.
    const long ms = std::max(1L, std::lround(static_cast<double>(d.timeoutSeconds) * 1000.0));
    curl.easySetopt(easy, CURLOPT_TIMEOUT_MS, ms);
  }
  // Stops early when the server announces too long a body; OnBody counts what really arrives.
  if (d.maxBytes > 0) curl.easySetopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(d.maxBytes));
  curl.easySetopt(easy, CURLOPT_WRITEFUNCTION, &HttpRequest::Transfer::OnBody);
  curl.easySetopt(easy, CURLOPT_WRITEDATA, static_cast<void*>(t.get()));
  curl.easySetopt(easy, CURLOPT_HEADERFUNCTION, &HttpRequest::Transfer::OnHeader);
  curl.easySetopt(easy, CURLOPT_HEADERDATA, static_cast<void*>(t.get()));
  curl.easySetopt(easy, CURLOPT_XFERINFOFUNCTION, &HttpRequest::Transfer::OnProgress);
  curl.easySetopt(easy, CURLOPT_XFERINFODATA, static_cast<void*>(t.get()));
  curl.easySetopt(easy, CURLOPT_NOPROGRESS, 0L);

  const bool hasBody = d.method == "POST" || d.method == "PUT";
  if (d.method == "HEAD") {
    curl.easySetopt(easy, CURLOPT_NOBODY, 1L);
  } else if (hasBody) {
    if (d.method == "PUT") curl.easySetopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
    curl.easySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(d.body.size()));
    // curl does not copy the body, so desc_.body must stay unchanged until Detach. The explicit
    // size above lets it contain NUL bytes.
    curl.easySetopt(easy, CURLOPT_POSTFIELDS, d.body.c_str());
  } else {
    curl.easySetopt(easy, CURLOPT_HTTPGET, 1L);
  }

  for (const auto& [name, value] : d.headers) {
    // "Name;" sends a header with an empty value; "Name:" would remove it.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    t->headers = curl.slistAppend(t->headers, line.c_str());
  }
  // A Content-Type among the caller's headers takes precedence over contentType.
  if (hasBody && !HasHeader(d.headers, "Content-Type")) {
    // Without this curl labels every body as a form.
    const std::string line = d.contentType.empty() ? "Content-Type:" : "Content-Type: " + d.contentType;
    t->headers = curl.slistAppend(t->headers, line.c_str());
  }
  if (hasBody && !HasHeader(d.headers, "Expect")) {
    // No "100 continue" round trip before the body.
    t->headers = curl.slistAppend(t->headers, "Expect:");
  }
  if (t->headers) curl.easySetopt(easy, CURLOPT_HTTPHEADER, t->headers);

  if (curl.multiAddHandle(library_->multi, easy) != CURLM_OK) {
    // transfer_ is not set yet, so Detach would not free these.
    curl.slistFreeAll(t->headers);
    curl.easyCleanup(easy);
    return "the transfer could not be started";
  }
  r.transfer_ = std::move(t);
  return {};
}

void HttpClient::StartWaiting() {
  const Library& lib = *library_;
  for (auto& r : requests_) {
    if (!r->waiting_) continue;
    r->waiting_ = false;
    if (r->isDone()) continue;  // aborted while it waited
    std::string problem = lib.api ? Start(*r) : lib.refusal;
    // Finish only marks the request and leaves requests_ alone, so the loop stays valid.
    if (!problem.empty()) Finish(*r, HttpRequest::Result::ConnectionError, std::move(problem));
  }
}

void HttpClient::Detach(HttpRequest& r) {
  if (!r.transfer_) return;
  const CurlApi& curl = *library_->api;
  // The order matters: out of the multi handle, then cleanup, then the header list and the
  // Transfer, which the easy handle points into.
  curl.multiRemoveHandle(library_->multi, r.transfer_->easy);
  curl.easyCleanup(r.transfer_->easy);
  curl.slistFreeAll(r.transfer_->headers);
  r.transfer_.reset();
}

void HttpClient::Finish(HttpRequest& r, HttpRequest::Result result, std::string error) {
  Detach(r);
  r.result_ = result;
  r.error_ = std::move(error);
  r.startFailed_ = false;
  r.waiting_ = false;
  // The callback itself waits for the end of Poll, so Finish never runs caller code and may be
  // reached from inside a callback.
  r.callbackDue_ = true;
}

void HttpClient::Poll() {
  // A callback that calls Poll returns here; a nested run would change completing_ while the outer
  // one walks through it.
  if (requests_.empty() || polling_) return;
  polling_ = true;

  for (auto& r : requests_) {
    if (r->startFailed_ && !r->isDone()) Finish(*r, HttpRequest::Result::ConnectionError, std::move(r->startError_));
  }

  Library& lib = *library_;
  const bool waiting = std::any_of(requests_.begin(), requests_.end(), [](const auto& r) { return r->waiting_; });
  if (waiting && lib.Arrived()) StartWaiting();

  if (lib.api) {
    const CurlApi& curl = *lib.api;
    int running = 0;
    curl.multiPerform(lib.multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl.multiInfoRead(lib.multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      void* p = nullptr;
      curl.easyGetinfo(msg->easy_handle, CURLINFO_PRIVATE, &p);
      auto* r = static_cast<HttpRequest*>(p);
      if (!r || !r->transfer_) continue;
      // Copied now because msg is no longer valid once Finish removes the handle.
      const CURLcode rc = msg->data.result;
      long code = 0;
      curl.easyGetinfo(r->transfer_->easy, CURLINFO_RESPONSE_CODE, &code);
      r->responseCode_ = code;
      HttpRequest::Result result = ResultOf(rc);
      std::string error;
      // Tested first: when OnBody stops a transfer, curl reports only a write error, which
      // ResultOf would call a connection error.
      if (r->transfer_->tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        result = HttpRequest::Result::TooLarge;
        error = "the answer is longer than " + std::to_string(r->desc_.maxBytes) + " bytes";
        r->text_.clear();
      } else if (rc == CURLE_OK && code >= 400) {
        // For curl a 404 is a success, since the transfer completed. The body is kept, and the
        // error reads like "HTTP error: HTTP/1.1 404 Not Found".
        result = HttpRequest::Result::ProtocolError;
        const std::string& status = r->transfer_->statusLine;
        error = status.empty() ? "HTTP error " + std::to_string(code) : "HTTP error: " + status;
      } else if (rc != CURLE_OK) {
        error = curl.easyStrerror(rc);
        if (r->transfer_->errorBuffer[0]) error += std::string(": ") + r->transfer_->errorBuffer;
      }
      Finish(*r, result, std::move(error));
    }
  }

  // Hand the finished requests over, then call back: callbacks may send or abort requests.
  for (auto& r : requests_) {
    if (r->callbackDue_) completing_.push_back(r);
  }
  if (!completing_.empty()) {
    // Removed before any callback runs, so a callback may Send and grow requests_ without
    // disturbing a loop over it.
    requests_.erase(std::remove_if(requests_.begin(), requests_.end(), [](const auto& r) { return r->callbackDue_; }),
                    requests_.end());
    for (auto& r : completing_) {
      r->callbackDue_ = false;
      r->client_ = nullptr;
      // Moved out so that it is destroyed after this round; a callback that holds its own request
      // would otherwise keep it alive forever.
      auto callback = std::move(r->onComplete);
      r->onComplete = nullptr;
      if (!callback) continue;
      // A throwing callback must not rob the others of theirs or leave polling_ set, which would
      // stop every later Poll.
      try {
        callback(*r);
      } catch (const std::exception& e) {
        LogException(std::string("HttpClient: a completion callback threw: ") + e.what());
      } catch (...) {
        LogException("HttpClient: a completion callback threw");
      }
    }
    completing_.clear();
  }
  polling_ = false;
}

void HttpClient::AbortAll() {
  // Requests already finished keep their result; the others get their callback from a later Poll.
  for (auto& r : requests_) {
    if (!r->isDone()) Finish(*r, HttpRequest::Result::Aborted, "aborted");
  }
}

}  // namespace engine
