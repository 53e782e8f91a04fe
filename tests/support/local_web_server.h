// Local ends for the tests of web requests: a closed port, and a web server on 127.0.0.1.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

namespace ak::test {

// A port on 127.0.0.1 that nothing listens on: bound by the system, then let go.
inline int ClosedLocalPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  socklen_t length = sizeof(address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

// Every request gets `reply` (an empty 200 by default); with an empty `reply` the connection is
// held open and never answered.
class LocalWebServer {
 public:
  static constexpr const char* kEmptyOk =
      "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

  explicit LocalWebServer(std::string reply = kEmptyOk) : _reply(std::move(reply)) {
    _fd = socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
    listen(_fd, 8);
    _thread = std::thread([this] {
      while (true) {
        int client = accept(_fd, nullptr, nullptr);
        if (client < 0) return;  // shut down
        if (_reply.empty()) {
          _held.push_back(client);
          continue;
        }
        char buffer[2048];
        (void)recv(client, buffer, sizeof(buffer), 0);
        (void)send(client, _reply.data(), _reply.size(), MSG_NOSIGNAL);
        close(client);
      }
    });
  }
  ~LocalWebServer() {
    shutdown(_fd, SHUT_RDWR);
    close(_fd);
    _thread.join();
    for (int client : _held) close(client);
  }
  LocalWebServer(const LocalWebServer&) = delete;
  LocalWebServer& operator=(const LocalWebServer&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }

 private:
  std::string _reply;
  int _fd = -1;
  int _port = 0;
  std::thread _thread;
  std::vector<int> _held;  // the server thread's, until it has been joined
};

}  // namespace ak::test
