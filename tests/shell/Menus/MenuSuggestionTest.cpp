// The suggestion panel: the send button from three characters, a form-encoded post to the maker's
// host, and the thanks only when the server took the text.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "PeltoFramework/Base/ThreadUtil.h"
#include "engine/core/GameObject.h"
#include "engine/store/Settings.h"
#include "engine/testing/TestHarness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "shell/Menus/MenuSuggestion.h"

using namespace Quorvane::Vessaros::Menus;
using engine::GameObject;

namespace {

// A one-shot HTTP server on 127.0.0.1 answering each request with a fixed status.
class ServerLocale {
 public:
  // The address is zeroed and no port is set, so bind gets a free port from the system and
  // getsockname reads it back for Base(). The socket listens before the thread starts and before
  // the constructor returns, so a client that connects at once waits in the backlog instead of
  // being refused.
  explicit ServerLocale(int status) : status_(status) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
    port_ = ntohs(a.sin_port);
    ::listen(fd_, 4);
    thread_ = std::thread([this] { Serve(); });
  }
  // The accept loop is woken before the join: stop_ is set, then the shutdown makes a blocked
  // accept fail, and Serve returns on the negative result. The join comes last because the thread
  // works on this object's members until it ends.
  ~ServerLocale() {
    stop_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string Request() {
    std::lock_guard<std::mutex> l(m_);
    return request_;
  }

 private:
  // Takes one connection at a time, reads one request from it, answers and closes it.
  void Serve() {
    while (!stop_) {
      int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      std::string got;
      char buf[4096];
      // Headers, then the body announced by Content-Length.
      for (;;) {
        ssize_t k = ::recv(c, buf, sizeof buf, 0);
        // A peer that closes early or a failed read ends the loop; what has arrived by then is
        // still stored and answered.
        if (k <= 0) break;
        got.append(buf, static_cast<size_t>(k));
        size_t end = got.find("\r\n\r\n");
        if (end == std::string::npos) continue;
        size_t cl = got.find("Content-Length: ");
        // 16 is the length of "Content-Length: ". Without that header the body counts as empty and
        // the request ends at its blank line.
        size_t len = cl == std::string::npos ? 0 : std::stoul(got.substr(cl + 16));
        // The 4 is the blank line's own characters: with the headers ending at 100 and a body of
        // 20, the request is complete at 124 bytes.
        if (got.size() >= end + 4 + len) break;
      }
      {
        // Stored before the reply goes out, so a test that has seen the client react to the answer
        // can read the whole request from Request().
        std::lock_guard<std::mutex> l(m_);
        request_ = got;
      }
      const std::string reply = "HTTP/1.1 " + std::to_string(status_) + " X\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
      ::send(c, reply.data(), reply.size(), 0);
      ::close(c);
    }
  }
  int status_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex m_;
  std::string request_;
  std::thread thread_;
};

class MenuSuggestionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Quorvane::Shared::Utils::ThreadUtil::Initialize();
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* panel = GameObject::CreateUI("Suggerimento", &canvas->transform());
    auto* testo = &GameObject::CreateUI("Testo", &panel->transform())->AddComponent<engine::Text>();
    campo = &GameObject::CreateUI("Campo", &panel->transform())->AddComponent<engine::InputField>();
    campo->textComponent = engine::Ref<engine::Text>(testo);
    invia = &GameObject::CreateUI("Invia", &panel->transform())->AddComponent<engine::Button>();
    grazie = GameObject::CreateUI("Grazie", &canvas->transform());
    grazie->SetActive(false);
    // The panel stays off while the menu is added and its references are set, so that the
    // activation below finds all of them in place.
    panel->SetActive(false);
    menu = &panel->AddComponent<MenuSuggestion>();
    menu->inputField = engine::Ref<engine::InputField>(campo);
    menu->bottoneInvia = engine::Ref<engine::Button>(invia);
    menu->ringraziamento = engine::Ref<GameObject>(grazie);
    // The listener drops the text it is given and has the menu check its field again; this is how
    // SetText in the tests reaches the send button.
    campo->onValueChanged.AddListener(menu, [this](std::string) { menu->ValidaInputField(); });
    panel->SetActive(true);
    h.Step();
  }
  // Frames with a short real pause: the post runs in real time on the HTTP client.
  bool Aspetta(const std::function<bool()>& pred) {
    // A real-time deadline, since the server answers in real time however many frames are stepped.
    const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!pred()) {
      // Gives up after five seconds, so a missing answer fails the test instead of hanging it.
      if (std::chrono::steady_clock::now() > fine) return false;
      h.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  engine::TestHarness h;
  MenuSuggestion* menu = nullptr;
  engine::InputField* campo = nullptr;
  engine::Button* invia = nullptr;
  GameObject* grazie = nullptr;
};

TEST_F(MenuSuggestionTest, SendWorksFromThreeCharacters) {
  EXPECT_FALSE(invia->interactable());
  campo->SetText("ab");
  EXPECT_FALSE(invia->interactable());
  campo->SetText("abc");
  EXPECT_TRUE(invia->interactable());
  // Going back under three characters must switch the button off again, not just leave it as it
  // was.
  campo->SetText("ab");
  EXPECT_FALSE(invia->interactable());
}

TEST_F(MenuSuggestionTest, ThanksOnlyOnceTheServerTookTheText) {
  ServerLocale server(200);
  engine::Settings::SetOverride("net.makerHost", server.Base());
  // The text holds characters with a meaning in a form body: & must arrive as %26, = as %3D, % as
  // %25 and a space as +.
  campo->SetText("Gioco & carte = 100%");
  menu->Invia();
  EXPECT_FALSE(invia->interactable());  // no second post while one runs
  ASSERT_TRUE(Aspetta([&] { return grazie->activeSelf(); }));
  const std::string req = server.Request();
  EXPECT_NE(req.find("POST /Games/VessaroGames/SuggerimentiVessaros.php"), std::string::npos);
  EXPECT_NE(req.find("application/x-www-form-urlencoded"), std::string::npos);
  EXPECT_NE(req.find("ValoreCaricato=Gioco+%26+carte+%3D+100%25"), std::string::npos) << req;
}

TEST_F(MenuSuggestionTest, AFailedPostKeepsThePanelAndShowsNoThanks) {
  // A complete reply with status 500, so the post reaches the server and fails by its status, not
  // by a lost connection.
  ServerLocale server(500);
  engine::Settings::SetOverride("net.makerHost", server.Base());
  campo->SetText("una idea");
  menu->Invia();
  // The warning marks the end of the post. Without this wait the checks below could pass simply
  // because no answer had come yet.
  ASSERT_TRUE(Aspetta([&] { return h.HasLog(engine::LogType::Warning, "MenuSuggestion: the suggestion was not sent"); }));
  EXPECT_FALSE(grazie->activeSelf());
  EXPECT_TRUE(menu->gameObject().activeSelf());
  EXPECT_EQ(campo->text(), "una idea");
  EXPECT_TRUE(invia->interactable());  // the player may send it again
}

}  // namespace
