// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A small HTTP/1.0 server for tests on 127.0.0.1, plain or TLS, serving fixed responses by
// path from its own thread, one connection at a time. TestCertificates makes a CA and a server
// certificate at test time; the CA file is the only thing that makes a client trust it.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace glyx::test {

class TestCertificates {
public:
  // A new CA and a server certificate it signs for SubjectAltName ("IP:127.0.0.1",
  // "DNS:localhost"); the CA certificate is written to Folder/ca.pem.
  TestCertificates(const std::filesystem::path &Folder, const std::string &SubjectAltName);
  ~TestCertificates();
  const std::filesystem::path &CAFile() const { return FCAFile; }

  struct Keys;
  const Keys &ServerKeys() const { return *FKeys; }

private:
  std::filesystem::path FCAFile;
  std::unique_ptr<Keys> FKeys;
};

struct TestResponse {
  std::string Body;
  int Status = 200;
  bool DeclareLength = true;
  // The body goes out in blocks of BlockSize bytes with Pause before each (0: all at once).
  std::size_t BlockSize = 0;
  std::chrono::milliseconds Pause{0};
  // Called on the server's thread before each block but the first, with the bytes sent so far:
  // a test waits there for the client to have seen them, where a pause would only make it likely.
  std::function<void(std::size_t Sent)> BeforeBlock = nullptr;
};

// One META line of an update page: <META NAME="Name" CONTENT="Content">.
std::string MetaLine(const std::string &Name, const std::string &Content);

class HttpTestServer {
public:
  // Plain HTTP without certificates, else HTTPS with the server certificate. Clears the
  // process's proxy settings, so that clients reach it directly.
  explicit HttpTestServer(const TestCertificates *Tls = nullptr);
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer &) = delete;
  HttpTestServer &operator=(const HttpTestServer &) = delete;

  void Route(const std::string &Path, TestResponse Response);
  void Route(const std::string &Path, std::string Body) { Route(Path, TestResponse{.Body = Body}); }
  std::uint16_t Port() const { return FPort; }
  // "http://127.0.0.1:PORT" + Path (https for a TLS server).
  std::string Url(const std::string &Path) const;
  // The request heads received so far (request line and headers).
  std::vector<std::string> Requests() const;

private:
  void Serve();
  void Answer(int Socket);

  const TestCertificates *FTls;
  int FListener = -1;
  std::uint16_t FPort = 0;
  std::atomic<bool> FStopping = false;
  mutable std::mutex FLock;
  std::map<std::string, TestResponse> FRoutes;
  std::vector<std::string> FRequests;
  std::thread FThread;
};

} // namespace glyx::test
