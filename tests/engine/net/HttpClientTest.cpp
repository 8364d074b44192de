/*
 * Runs HttpClient against a real HTTP server on the loopback interface, and against a missing or
 * broken HTTP plugin. Send hands back a shared request at once, and its onComplete runs later from
 * inside Poll, so the tests attach the handler after Send and then poll. The server's handlers run
 * on other threads, so what they record is read under a mutex or through atomics. The plugin file
 * is a process-wide setting, and the tests that change it must put it back.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/net/detail/CurlLoader.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpRequestDesc;
using Result = engine::HttpRequest::Result;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

// A server on 127.0.0.1 with an ephemeral port, run on its own thread.
class LoopbackServer {
 public:
  // The routes are registered before Start lets the server listen. Some handlers capture `this`,
  // so the object must stay where it was built for as long as the server runs.
  LoopbackServer() {
    server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Test", "yes");
      res.set_content("hello world", "text/plain");
    });
    server.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      // The digits captured from the path become the status, so /status/404 answers 404 with a
      // fixed body.
      res.status = std::stoi(req.matches[1]);
      res.set_content("status page", "text/plain");
    });
    // Holds the answer back until Stop sets `release` or 3 seconds pass, which leaves a request in
    // flight for the timeout and abort tests. The time limit makes the handler end even if nobody
    // releases it.
    server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // Counted on arrival, before the wait, so a test can tell whether a request reached the
      // server at all.
      ++slowHits;
      const auto until = Clock::now() + std::chrono::seconds(3);
      while (!release && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      res.set_content("late", "text/plain");
    });
    server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(1000, 'x'), "application/octet-stream");
    });
    server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
      // No length given: the cap must stop the body as it comes.
      res.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
        // Ten parts of 100 bytes match the 1000 bytes of /big, so the same caps probe both ways of
        // sending.
        const std::string part(100, 'x');
        for (int i = 0; i < 10; ++i) sink.write(part.data(), part.size());
        sink.done();
        return true;
      });
    });
    server.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    // Redirects to itself, so only the client's own redirect limit can end the chain.
    server.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server.Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("ftp://127.0.0.1/file");
    });
    // Shared by POST and PUT. It copies the request under the lock, because the test reads the
    // copies from its own thread.
    auto record = [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      lastMethod = req.method;
      lastBody = req.body;
      lastContentType = req.get_header_value("Content-Type");
      // The list describes the latest request alone, so the previous entries must go first.
      lastParams.clear();
      for (const auto& [k, v] : req.params) lastParams.emplace_back(k, v);
      // PUT answers 201 so that a test also sees a success code other than 200.
      res.status = req.method == "PUT" ? 201 : 200;
      res.set_content("received", "text/plain");
    };
    server.Post("/echo", record);
    server.Put("/echo", record);
  }
  // Destroying a std::thread that is still joinable terminates the program, so the thread is
  // joined here.
  ~LoopbackServer() { Stop(); }

  // Binding comes before the thread starts, so `port` is already set when this returns. It then
  // waits up to 3 seconds for the server to run, and returns false if the bind fails or the wait
  // runs out.
  bool Start() {
    port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) return false;
    thread = std::thread([this] { server.listen_after_bind(); });
    const auto until = Clock::now() + std::chrono::seconds(3);
    while (!server.is_running() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return server.is_running();
  }
  // `release` is set first so that a handler waiting in /slow leaves its loop; otherwise the join
  // could wait out its 3 seconds. A second call, such as the destructor's after a test has stopped
  // the server, finds nothing left to join.
  void Stop() {
    release = true;
    server.stop();
    if (thread.joinable()) thread.join();
  }
  // Usable once Start has chosen the port; before that `port` is 0.
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

  httplib::Server server;
  std::thread thread;
  int port = 0;
  // Atomic because the test thread and the handler threads use these without taking the mutex.
  std::atomic<bool> release{false};
  std::atomic<int> slowHits{0};

  // Guards the last* fields below, which the /echo handler writes on a server thread.
  std::mutex mutex;
  std::string lastMethod, lastBody, lastContentType;
  std::vector<std::pair<std::string, std::string>> lastParams;
};

// The client is declared after the server and is therefore destroyed first, which ends its open
// requests while the server still exists.
struct HttpClientTest : ::testing::Test {
  LoopbackServer server;
  HttpClient client;

  void SetUp() override {
    ::setenv("no_proxy", "*", 1);  // loopback only, whatever the machine's proxy
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
    // server that did not start.
    ASSERT_TRUE(server.Start());
  }

  // Polls as the frame loop does, until `done` or a few seconds have passed.
  bool PollUntil(const std::function<bool()>& done, double seconds = 5) { return PollUntil(client, done, seconds); }
  // Static, so that a test can drive a client of its own. It polls before it checks `done`, and
  // returns false when the time runs out, so callers have to test the result.
  static bool PollUntil(HttpClient& polled, const std::function<bool()>& done, double seconds = 5) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
      polled.Poll();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  // Sends, counts the completion calls and polls until the first one.
  std::shared_ptr<HttpRequest> Run(HttpRequestDesc desc, int& calls) {
    // The handler may be set after Send because completion is reported from Poll, which has not
    // run yet. It holds `calls` by reference, so the caller's counter must live until the request
    // has finished or is no longer polled.
    auto r = client.Send(std::move(desc));
    r->onComplete = [&calls](HttpRequest&) { ++calls; };
    // EXPECT and not ASSERT, because ASSERT works only in functions returning void. After a
    // timeout the caller therefore still gets a request, though an unfinished one.
    EXPECT_TRUE(PollUntil([&] { return calls > 0; })) << r->desc().url;
    return r;
  }
};

}  // namespace

TEST_F(HttpClientTest, GetDeliversBodyStatusAndHeadersOnce) {
  int calls = 0;
  HttpRequest* seen = nullptr;
  auto r = client.Send(HttpRequestDesc::Get(server.Url("/hello")));
  r->onComplete = [&](HttpRequest& done) {
    ++calls;
    seen = &done;
  };
  EXPECT_EQ(client.pendingCount(), 1u);
  EXPECT_FALSE(r->isDone());
  ASSERT_TRUE(PollUntil([&] { return calls > 0; }));
  // Further polls after completion must not call the handler again.
  for (int i = 0; i < 5; ++i) client.Poll();

  EXPECT_EQ(calls, 1);
  // The handler gets the very object that Send returned, not a copy.
  EXPECT_EQ(seen, r.get());
  EXPECT_EQ(r->result(), Result::Success);
  EXPECT_EQ(r->responseCode(), 200);
  EXPECT_EQ(r->text(), "hello world");
  EXPECT_EQ(r->error(), "");
  // The server sent "X-Test", so the lookup must ignore case.
  EXPECT_EQ(r->responseHeader("x-test"), "yes");
  EXPECT_EQ(r->responseHeader("Content-Type"), "text/plain");
  EXPECT_EQ(r->progress(), 1.0f);
  EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(HttpClientTest, ErrorStatusIsAProtocolErrorWithTheCode) {
  for (int status : {400, 404, 500, 503}) {
    int calls = 0;
    auto r = Run(HttpRequestDesc::Get(server.Url("/status/" + std::to_string(status))), calls);
    EXPECT_EQ(r->result(), Result::ProtocolError) << status;
    EXPECT_EQ(r->responseCode(), status);
    // The message has to carry the status number, and the body of an error answer stays readable
    // too.
    EXPECT_NE(r->error().find(std::to_string(status)), std::string::npos) << r->error();
    EXPECT_EQ(r->text(), "status page");
  }
  int calls = 0;
  // Any text check is left out here because a 204 answer carries no body.
  auto ok = Run(HttpRequestDesc::Get(server.Url("/status/204")), calls);
  EXPECT_EQ(ok->result(), Result::Success);
  EXPECT_EQ(ok->responseCode(), 204);
}

TEST_F(HttpClientTest, SlowServerTimesOut) {
  auto desc = HttpRequestDesc::Get(server.Url("/slow"));
  // Far below the 3 seconds for which /slow holds its answer, so the client's limit is reached
  // first.
  desc.timeoutSeconds = 0.3f;
  const auto start = Clock::now();
  int calls = 0;
  auto r = Run(desc, calls);
  const double took = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_EQ(r->result(), Result::Timeout);
  EXPECT_FALSE(r->error().empty());
  // The lower bound sits a little under 0.3 to allow for timer granularity. The upper bound stays
  // below the server's 3 seconds, which shows that the client gave up and did not just wait for
  // the late answer.
  EXPECT_GE(took, 0.25);
  EXPECT_LT(took, 2.0);
}

TEST_F(HttpClientTest, AnAnswerLongerThanTheCapFailsAsTooLargeAndKeepsNoBody) {
  // The cap is inclusive: a body of 1000 bytes passes a cap of 1000 and fails one of 999, whether
  // or not its length was announced. A cap of 0 means no limit.
  struct Case {
    const char* path;
    size_t cap;
    Result result;
  };
  for (const Case& k : {Case{"/big", 999, Result::TooLarge}, Case{"/big", 1000, Result::Success},
                        Case{"/big-chunked", 999, Result::TooLarge}, Case{"/big-chunked", 1000, Result::Success},
                        Case{"/big", 0, Result::Success}}) {
    auto desc = HttpRequestDesc::Get(server.Url(k.path));
    desc.maxBytes = k.cap;
    int calls = 0;
    auto r = Run(desc, calls);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(r->result(), k.result) << k.path << " " << k.cap << ": " << r->error();
    if (k.result == Result::TooLarge) {
      // The part received before the cap was hit is dropped, so a caller cannot mistake it for a
      // whole answer.
      EXPECT_TRUE(r->text().empty());
      EXPECT_NE(r->error().find("longer than " + std::to_string(k.cap) + " bytes"), std::string::npos) << r->error();
    } else {
      EXPECT_EQ(r->text().size(), 1000u);
    }
  }
}

TEST_F(HttpClientTest, StoppedServerRefusesTheConnection) {
  const std::string url = server.Url("/hello");
  server.Stop();
  int calls = 0;
  auto r = Run(HttpRequestDesc::Get(url), calls);
  EXPECT_EQ(r->result(), Result::ConnectionError);
  // No HTTP answer arrived, so the code stays 0 and cannot be confused with a status.
  EXPECT_EQ(r->responseCode(), 0);
  EXPECT_FALSE(r->error().empty());
}

TEST_F(HttpClientTest, HeadHasStatusAndHeadersButNoBody) {
  int calls = 0;
  auto r = Run(HttpRequestDesc::Head(server.Url("/hello")), calls);
  EXPECT_EQ(r->result(), Result::Success);
  EXPECT_EQ(r->responseCode(), 200);
  EXPECT_EQ(r->text(), "");
  // "hello world" is 11 bytes long; HEAD reports that length without sending the body.
  EXPECT_EQ(r->responseHeader("Content-Length"), "11");
}

TEST_F(HttpClientTest, FormPostEscapesNamesAndValues) {
  int calls = 0;
  auto r = Run(HttpRequestDesc::PostForm(server.Url("/echo"), {{"ValoreCaricato", "a&b=c d"}, {"name with space", "ü+%"}}),
               calls);
  EXPECT_EQ(r->result(), Result::Success);
  std::lock_guard lock(server.mutex);
  EXPECT_EQ(server.lastMethod, "POST");
  EXPECT_EQ(server.lastContentType, "application/x-www-form-urlencoded");
  // An unescaped & or = in a value would split it into other fields. So & becomes %26, = becomes
  // %3D, a space becomes +, a real + becomes %2B, % becomes %25, and ü becomes its two UTF-8
  // bytes, %C3%BC.
  EXPECT_EQ(server.lastBody, "ValoreCaricato=a%26b%3Dc+d&name+with+space=%C3%BC%2B%25");
  const std::vector<std::pair<std::string, std::string>> expected = {{"ValoreCaricato", "a&b=c d"},
                                                                     {"name with space", "ü+%"}};
  // The server's decoded pairs equal the originals, so the escaping survives a round trip.
  EXPECT_EQ(server.lastParams, expected);
}

TEST_F(HttpClientTest, PutSendsTheBodyWithItsType) {
  // The inner quotes and backslashes show that the body is sent byte for byte, with no form
  // escaping.
  const std::string json = R"({"event":"start","value":1.5,"text":"a \"quoted\" word"})";
  int calls = 0;
  auto r = Run(HttpRequestDesc::Put(server.Url("/echo"), json, "application/json"), calls);
  EXPECT_EQ(r->result(), Result::Success);
  EXPECT_EQ(r->responseCode(), 201);
  std::lock_guard lock(server.mutex);
  EXPECT_EQ(server.lastMethod, "PUT");
  EXPECT_EQ(server.lastBody, json);
  EXPECT_EQ(server.lastContentType, "application/json");
}

// What is wrong with a request is found without the HTTP library wherever it can be, and such a
// request fails at the very next Poll. Only the addresses that the library's own parser refuses
// ("http://", a blank in the host) wait for the library, which loads on a thread of its own after
// the first request is sent: they fail at the first Poll once it is loaded, so the test polls for
// those until they are done.
TEST_F(HttpClientTest, RequestsThatCannotStartFailAtTheNextPoll) {
  // `inError` is a piece of text that the error message must contain.
  struct Case { HttpRequestDesc desc; const char* inError; bool readByTheLibrary = false; };
  HttpRequestDesc deleteMethod = HttpRequestDesc::Get(server.Url("/hello"));
  deleteMethod.method = "DELETE";
  HttpRequestDesc injectedHeader = HttpRequestDesc::Get(server.Url("/hello"));
  // A CR LF inside the value would end this header and start a second one, so the request must be
  // refused before it is sent.
  injectedHeader.headers = {{"X-Id", "1\r\nX-Injected: yes"}};
  const Case cases[] = {
      {HttpRequestDesc::Get(""), "empty URL"},
      {HttpRequestDesc::Get("ftp://127.0.0.1/file"), "scheme"},
      {HttpRequestDesc::Get("file:///etc/passwd"), "scheme"},
      {HttpRequestDesc::Get("127.0.0.1/no-scheme"), "malformed"},
      {HttpRequestDesc::Get("http://"), "malformed", true},
      {HttpRequestDesc::Get("http://bad host/"), "malformed", true},
      {deleteMethod, "method"},
      {injectedHeader, "header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desc.url);
    int calls = 0;
    // Even a hopeless request comes back from Send unfinished. Its failure waits for Poll, so a
    // handler attached afterwards does not miss it.
    auto r = client.Send(c.desc);
    r->onComplete = [&](HttpRequest&) { ++calls; };
    EXPECT_FALSE(r->isDone());
    EXPECT_EQ(calls, 0);
    if (c.readByTheLibrary) {
      EXPECT_TRUE(PollUntil([&] { return calls > 0; }));
    } else {
      // One single Poll, with no waiting, since these faults are found without the library.
      client.Poll();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(r->result(), Result::ConnectionError);
    EXPECT_NE(r->error().find(c.inError), std::string::npos) << r->error();
    client.Poll();
    EXPECT_EQ(calls, 1);
  }
}

TEST_F(HttpClientTest, RedirectsAreFollowedWithinLimitsAndSchemes) {
  struct Case { const char* path; Result result; };
  // A chain that exceeds the redirect limit ends as a protocol error, while a redirect to ftp is
  // refused as a connection error: the scheme rule covers redirect targets as well as the first
  // address.
  for (const Case& c : {Case{"/redirect", Result::Success}, Case{"/loop", Result::ProtocolError},
                        Case{"/to-ftp", Result::ConnectionError}}) {
    int calls = 0;
    auto r = Run(HttpRequestDesc::Get(server.Url(c.path)), calls);
    EXPECT_EQ(r->result(), c.result) << c.path << ": " << r->error();
    if (c.result == Result::Success) {
      EXPECT_EQ(r->text(), "hello world");
    }
  }
}

TEST_F(HttpClientTest, AbortEndsTheRequestAndCallsBackOnceAtThePoll) {
  int calls = 0;
  Result resultInCallback = Result::InProgress;
  auto r = client.Send(HttpRequestDesc::Get(server.Url("/slow")));
  auto other = client.Send(HttpRequestDesc::Get(server.Url("/slow")));
  r->onComplete = [&](HttpRequest& done) {
    ++calls;
    resultInCallback = done.result();
  };
  // Gives both requests a chance to get under way, so that the abort acts on more than a queued
  // entry.
  for (int i = 0; i < 10; ++i) client.Poll();
  r->Abort();
  // Abort sets the result immediately, but the callback waits for the next Poll, so it never runs
  // inside Abort itself.
  EXPECT_TRUE(r->isDone());
  EXPECT_EQ(r->result(), Result::Aborted);
  EXPECT_EQ(calls, 0);
  client.Poll();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(resultInCallback, Result::Aborted);
  // Aborting a finished request changes nothing and brings no second callback.
  r->Abort();
  client.Poll();
  EXPECT_EQ(calls, 1);

  // The aborted request has left the count, and the other one is untouched by it.
  EXPECT_EQ(client.pendingCount(), 1u);
  client.AbortAll();
  EXPECT_EQ(other->result(), Result::Aborted);
  client.Poll();
  EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(HttpClientTest, DestroyedClientAbortsWithoutCallingBack) {
  auto owned = std::make_unique<HttpClient>();
  int calls = 0;
  auto r = owned->Send(HttpRequestDesc::Get(server.Url("/slow")));
  r->onComplete = [&](HttpRequest&) { ++calls; };
  for (int i = 0; i < 10; ++i) owned->Poll();
  // The test's shared pointer keeps the request alive past its client. Destruction marks it
  // aborted but makes no callback, since the objects a handler refers to may be gone by then.
  owned.reset();
  EXPECT_TRUE(r->isDone());
  EXPECT_EQ(r->result(), Result::Aborted);
  r->Abort();  // harmless once the client is gone
  EXPECT_EQ(calls, 0);
}

// The second Send happens inside Poll, while it is delivering the first completion, so Poll must
// cope with new requests being added at that moment.
TEST_F(HttpClientTest, CallbackMaySendTheNextRequest) {
  std::shared_ptr<HttpRequest> second;
  int secondCalls = 0;
  auto first = client.Send(HttpRequestDesc::Get(server.Url("/hello")));
  first->onComplete = [&](HttpRequest&) {
    second = client.Send(HttpRequestDesc::Get(server.Url("/status/404")));
    second->onComplete = [&](HttpRequest&) { ++secondCalls; };
  };
  ASSERT_TRUE(PollUntil([&] { return secondCalls > 0; }));
  EXPECT_EQ(first->result(), Result::Success);
  EXPECT_EQ(second->responseCode(), 404);
  EXPECT_EQ(secondCalls, 1);
}

TEST_F(HttpClientTest, ARequestAbortedWhileTheLibraryLoadsIsNeverStarted) {
  engine::net_detail::SetCurlPluginFile("");  // forgotten, so the first request loads it again
  HttpClient fresh;
  int calls = 0, otherCalls = 0;
  auto aborted = fresh.Send(HttpRequestDesc::Get(server.Url("/slow")));
  auto other = fresh.Send(HttpRequestDesc::Get(server.Url("/hello")));
  aborted->onComplete = [&](HttpRequest&) { ++calls; };
  other->onComplete = [&](HttpRequest&) { ++otherCalls; };
  // Aborted before the first Poll, so the request should never be handed to the library.
  aborted->Abort();
  EXPECT_EQ(aborted->result(), Result::Aborted);
  // Waiting for the other request shows that the library has loaded and started its work; checking
  // `slowHits` earlier would prove nothing.
  ASSERT_TRUE(PollUntil(fresh, [&] { return otherCalls > 0; }));
  EXPECT_EQ(other->result(), Result::Success) << other->error();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(aborted->result(), Result::Aborted);
  EXPECT_EQ(server.slowHits, 0);
  EXPECT_EQ(fresh.pendingCount(), 0u);
}

// A program whose HTTP plugin is missing or broken: every request fails as a connection error
// that names the file tried, those sent while it was being looked for and those sent later.
struct HttpClientWithoutPluginTest : HttpClientTest {
  void SetUp() override {
    HttpClientTest::SetUp();
    // The process id keeps test runs going on at the same time out of each other's directory, and
    // remove_all clears what an earlier process with the same id may have left.
    dir = fs::temp_directory_path() / ("http-plugin-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    // The setting outlives the fixture, so without this reset later tests would still look for the
    // broken plugin.
    engine::net_detail::SetCurlPluginFile("");
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(HttpClientWithoutPluginTest, EveryRequestFailsNamingTheFileTried) {
  const std::string missing = (dir / "missing.so").string();
  const std::string notALibrary = (dir / "text.so").string();
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // loader opens the file.
  std::ofstream(notALibrary) << "not a shared object";

  // Covers two different failures: a file that does not exist, and one that exists but cannot be
  // loaded.
  for (const std::string& plugin : {missing, notALibrary}) {
    SCOPED_TRACE(plugin);
    engine::net_detail::SetCurlPluginFile(plugin);
    HttpClient fresh;
    EXPECT_FALSE(engine::net_detail::CurlAnswered()) << "making a client loads nothing";
    int calls = 0;
    auto get = fresh.Send(HttpRequestDesc::Get(server.Url("/hello")));
    auto put = fresh.Send(HttpRequestDesc::Put(server.Url("/echo"), "x", "text/plain"));
    for (auto* r : {&get, &put}) (*r)->onComplete = [&](HttpRequest&) { ++calls; };
    // Both requests were sent before the answer about the plugin was known, and both must still be
    // completed.
    ASSERT_TRUE(PollUntil(fresh, [&] { return calls == 2; }));
    for (const auto& r : {get, put}) {
      EXPECT_EQ(r->result(), Result::ConnectionError);
      // rfind with position 0 can match only at the start, so this checks for a prefix.
      EXPECT_EQ(r->error().rfind("HTTP is not available: ", 0), 0u) << r->error();
      EXPECT_NE(r->error().find(plugin), std::string::npos) << r->error();
      EXPECT_EQ(r->responseCode(), 0);
    }

    auto later = fresh.Send(HttpRequestDesc::Get(server.Url("/hello")));
    later->onComplete = [&](HttpRequest&) { ++calls; };
    // The failure is already known, yet Send still leaves it to Poll, the same order as for any
    // other request.
    EXPECT_FALSE(later->isDone());
    fresh.Poll();
    EXPECT_EQ(calls, 3) << "known now: the next Poll ends it";
    EXPECT_EQ(later->result(), Result::ConnectionError);
    EXPECT_EQ(later->error(), get->error());
  }
  {
    std::lock_guard lock(server.mutex);
    // The PUT would have set this through /echo; the GET to /hello leaves no record there.
    EXPECT_EQ(server.lastMethod, "") << "nothing reached the server";
  }

  engine::net_detail::SetCurlPluginFile("");
  // A failed load must not stick: after the setting changes, a new client in the same process
  // loads the library and succeeds.
  HttpClient fresh;
  int calls = 0;
  auto r = fresh.Send(HttpRequestDesc::Get(server.Url("/hello")));
  r->onComplete = [&](HttpRequest&) { ++calls; };
  ASSERT_TRUE(PollUntil(fresh, [&] { return calls > 0; }));
  EXPECT_EQ(r->result(), Result::Success) << "the build's own plugin is found again: " << r->error();
  EXPECT_EQ(r->text(), "hello world");
}
