// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/HttpTestServer.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace glyx::test {

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;

// Each failed OpenSSL step throws, which aborts the TestCertificates constructor with the step's
// name in the message.
void Check(bool Ok, const char *What) {
  if (!Ok)
    throw std::runtime_error(std::string("test certificates: ") + What);
}

// Builds the extension from an OpenSSL configuration string such as "critical,CA:TRUE". The
// context names both issuer and subject: "hash" reads the subject's public key, and "keyid" reads
// the issuer's subject key identifier.
void AddExtension(X509 *Cert, X509 *Issuer, int Nid, const char *Value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, Issuer, Cert, nullptr, nullptr, 0);
  X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &context, Nid, Value);
  Check(extension && X509_add_ext(Cert, extension, -1) == 1, "extension");
  X509_EXTENSION_free(extension);
}

// An unsigned certificate for SubjectKey named CommonName, issued by Issuer (itself when null).
Certificate MakeCertificate(EVP_PKEY *SubjectKey, const char *CommonName, X509 *Issuer,
                            long Serial) {
  Certificate cert(X509_new(), X509_free);
  // The value 2 selects an X.509 version 3 certificate, which is needed for the extensions added
  // afterwards.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), Serial);
  // Valid from an hour ago until a day ahead, so a small clock difference between the processes
  // does not make the certificate not yet valid.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  X509_set_pubkey(cert.get(), SubjectKey);
  X509_NAME_add_entry_by_txt(X509_get_subject_name(cert.get()), "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char *>(CommonName), -1, -1, 0);
  // With no issuer the certificate names itself as issuer, which is how the CA certificate becomes
  // self-signed.
  X509_set_issuer_name(cert.get(), X509_get_subject_name(Issuer ? Issuer : cert.get()));
  return cert;
}

} // namespace

// The server's key and certificate stay alive as long as the TestCertificates object; Answer loads
// them into a fresh TLS context for each connection.
struct TestCertificates::Keys {
  Key ServerKey{nullptr, EVP_PKEY_free};
  Certificate ServerCert{nullptr, X509_free};
};

// The CA is made first because the server certificate's authority key identifier reads the CA's
// subject key identifier. The CA key is local and dropped once both signatures exist, and only the
// CA certificate reaches disk.
TestCertificates::TestCertificates(const std::filesystem::path &Folder,
                                   const std::string &SubjectAltName)
    : FCAFile(Folder / "ca.pem"), FKeys(std::make_unique<Keys>()) {
  Key caKey(EVP_EC_gen("P-256"), EVP_PKEY_free);
  Check(caKey != nullptr, "CA key");
  Certificate ca = MakeCertificate(caKey.get(), "Glyphary test CA", nullptr, 1);
  AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
  AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
  // Signing comes after all extensions, because the signature covers them.
  Check(X509_sign(ca.get(), caKey.get(), EVP_sha256()) > 0, "CA signature");

  FKeys->ServerKey.reset(EVP_EC_gen("P-256"));
  Check(FKeys->ServerKey != nullptr, "server key");
  FKeys->ServerCert = MakeCertificate(FKeys->ServerKey.get(), "Glyphary test server", ca.get(), 2);
  X509 *server = FKeys->ServerCert.get();
  AddExtension(server, ca.get(), NID_basic_constraints, "CA:FALSE");
  AddExtension(server, ca.get(), NID_ext_key_usage, "serverAuth");
  AddExtension(server, ca.get(), NID_subject_alt_name, SubjectAltName.c_str());
  AddExtension(server, ca.get(), NID_authority_key_identifier, "keyid");
  Check(X509_sign(server, caKey.get(), EVP_sha256()) > 0, "server signature");

  // The file is closed before the write result is checked, so it does not stay open when the write
  // fails.
  FILE *out = std::fopen(FCAFile.c_str(), "w");
  Check(out != nullptr, "CA file");
  const bool written = PEM_write_X509(out, ca.get()) == 1;
  std::fclose(out);
  Check(written, "CA file");
}

// Defined here, where Keys is a complete type, as the unique_ptr<Keys> member requires.
TestCertificates::~TestCertificates() = default;

std::string MetaLine(const std::string &Name, const std::string &Content) {
  return "<META NAME=\"" + Name + "\" CONTENT=\"" + Content + "\">\n";
}

HttpTestServer::HttpTestServer(const TestCertificates *Tls) : FTls(Tls) {
  for (const char *proxy : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
    ::unsetenv(proxy);
  std::signal(SIGPIPE, SIG_IGN); // a client that refuses the certificate hangs up mid-handshake
  // The address keeps port 0, so bind takes any free port; getsockname then reads back the port
  // that was chosen.
  FListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (FListener < 0 || ::bind(FListener, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
      ::listen(FListener, 8) != 0 ||
      ::getsockname(FListener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
    throw std::runtime_error("test server: cannot listen on 127.0.0.1");
  FPort = ntohs(address.sin_port);
  // The thread starts last, once FListener and FPort are set, so Serve and Url see finished
  // values.
  FThread = std::thread([this] { Serve(); });
}

// Serve notices the flag within one 20 ms poll, or between two body blocks. The listener closes
// only after the join, so the thread never polls a closed descriptor.
HttpTestServer::~HttpTestServer() {
  FStopping = true;
  FThread.join();
  ::close(FListener);
}

// The lock is needed because the server thread reads FRoutes. A later call for the same path
// replaces the earlier response.
void HttpTestServer::Route(const std::string &Path, TestResponse Response) {
  std::lock_guard lock(FLock);
  FRoutes[Path] = std::move(Response);
}

std::string HttpTestServer::Url(const std::string &Path) const {
  return std::string(FTls ? "https" : "http") + "://127.0.0.1:" + std::to_string(FPort) + Path;
}

std::vector<std::string> HttpTestServer::Requests() const {
  std::lock_guard lock(FLock);
  return FRequests;
}

// One connection at a time: each is answered and closed before the next accept. The 20 ms poll
// timeout lets the stop flag be checked even while no client connects.
void HttpTestServer::Serve() {
  while (!FStopping) {
    pollfd listener{FListener, POLLIN, 0};
    if (::poll(&listener, 1, 20) <= 0)
      continue;
    const int socket = ::accept4(FListener, nullptr, nullptr, SOCK_CLOEXEC);
    if (socket < 0)
      continue;
    // Five-second timeouts keep a stalled client from blocking this thread, and with it the
    // destructor's join, indefinitely.
    timeval timeout{5, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    Answer(socket);
    ::close(socket);
  }
}

void HttpTestServer::Answer(int Socket) {
  std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(nullptr, SSL_CTX_free);
  std::unique_ptr<SSL, decltype(&SSL_free)> tls(nullptr, SSL_free);
  if (FTls) {
    context.reset(SSL_CTX_new(TLS_server_method()));
    SSL_CTX_use_certificate(context.get(), FTls->ServerKeys().ServerCert.get());
    SSL_CTX_use_PrivateKey(context.get(), FTls->ServerKeys().ServerKey.get());
    tls.reset(SSL_new(context.get()));
    SSL_set_fd(tls.get(), Socket);
    // The OpenSSL error queue is cleared after a failed handshake so the error does not linger for
    // later calls on this thread. The connection is then closed without recording a request.
    if (SSL_accept(tls.get()) != 1) {
      ERR_clear_error();
      return; // the client refused the certificate
    }
  }
  const auto receive = [&](char *Buffer, int Size) {
    return tls ? SSL_read(tls.get(), Buffer, Size)
               : static_cast<int>(::recv(Socket, Buffer, Size, 0));
  };
  // Plain sends use MSG_NOSIGNAL and count as sent only when every byte went out in one call.
  const auto send = [&](const std::string &Data) {
    return tls ? SSL_write(tls.get(), Data.data(), static_cast<int>(Data.size())) > 0
               : ::send(Socket, Data.data(), Data.size(), MSG_NOSIGNAL) ==
                     static_cast<ssize_t>(Data.size());
  };

  std::string head;
  char buffer[4096];
  // Reads until the blank line that ends the head, or until 64 KiB have arrived. A closed or
  // timed-out connection gets no answer and records nothing.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
    const int count = receive(buffer, sizeof buffer);
    if (count <= 0)
      return;
    head.append(buffer, static_cast<std::size_t>(count));
  }
  head.resize(head.find("\r\n\r\n"));
  // The path is the text between the first two spaces of the request line: "GET /a?b HTTP/1.1"
  // gives "/a?b". A route therefore matches only with its query string exactly.
  const auto pathStart = head.find(' ') + 1;
  const std::string path = head.substr(pathStart, head.find(' ', pathStart) - pathStart);
  TestResponse response{.Body = "not found", .Status = 404};
  {
    // The response is copied under the lock, so BeforeBlock runs without holding it, and a Route
    // call during the reply does not change this answer.
    std::lock_guard lock(FLock);
    FRequests.push_back(head);
    if (const auto found = FRoutes.find(path); found != FRoutes.end())
      response = found->second;
  }
  std::string out = "HTTP/1.0 " + std::to_string(response.Status) + " Test\r\n";
  // Without a length the client can only find the end of the body when the connection closes,
  // which "Connection: close" announces.
  if (response.DeclareLength)
    out += "Content-Length: " + std::to_string(response.Body.size()) + "\r\n";
  out += "Connection: close\r\n\r\n";
  if (!send(out))
    return;
  // A 10-byte body with BlockSize 4 goes out at offsets 0, 4 and 8 as 4, 4 and 2 bytes, with
  // BeforeBlock(4) and BeforeBlock(8) between them. An empty body sends no block and skips Pause.
  const std::size_t block = response.BlockSize ? response.BlockSize : response.Body.size();
  for (std::size_t at = 0; at < response.Body.size() && !FStopping; at += block) {
    std::this_thread::sleep_for(response.Pause);
    if (at > 0 && response.BeforeBlock)
      response.BeforeBlock(at);
    if (!send(response.Body.substr(at, block)))
      return;
  }
  // Sends a TLS close notification, so the client sees a clean end instead of a cut-off stream.
  if (tls)
    SSL_shutdown(tls.get());
}

} // namespace glyx::test
