/* A loopback HTTP(S) receiver for the upload benchmark, made to be faster than any client it
 * serves: every request body is read in large blocks and discarded, then answered 200 with an
 * empty body; each connection has a process of its own. Prints its port on the first line of
 * its output, then serves until it is ended by a signal.
 *
 *   bench_upload_receiver                      plain HTTP
 *   bench_upload_receiver <cert.pem> <key.pem> HTTPS
 */
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

static char block[1 << 20];

struct Peer {
  int fd;
  SSL* tls;
};

static long peerRead(struct Peer* peer, char* buffer, long size) {
  if (peer->tls != NULL) return SSL_read(peer->tls, buffer, (int)size);
  return read(peer->fd, buffer, (size_t)size);
}

static int peerWrite(struct Peer* peer, const char* text) {
  const int length = (int)strlen(text);
  if (peer->tls != NULL) return SSL_write(peer->tls, text, length) == length;
  return write(peer->fd, text, (size_t)length) == length;
}

/* The value of a header in head, or NULL; head is NUL-terminated. */
static const char* header(const char* head, const char* name) {
  const size_t n = strlen(name);
  for (const char* line = strstr(head, "\r\n"); line != NULL; line = strstr(line + 2, "\r\n")) {
    if (strncasecmp(line + 2, name, n) == 0 && line[2 + n] == ':') return line + 3 + n;
  }
  return NULL;
}

/* One request after another on the connection until the client closes it. */
static void serve(struct Peer* peer) {
  for (;;) {
    static char head[65536];
    long have = 0;
    char* end = NULL;
    while (end == NULL) {
      if (have >= (long)sizeof head - 1) return;
      const long got = peerRead(peer, head + have, (long)sizeof head - 1 - have);
      if (got <= 0) return;
      have += got;
      head[have] = '\0';
      end = strstr(head, "\r\n\r\n");
    }
    const char* length = header(head, "Content-Length");
    const char* expect = header(head, "Expect");
    long long remaining = length != NULL ? atoll(length) : 0;
    remaining -= have - (end + 4 - head);
    if (expect != NULL && strstr(expect, "100-continue") != NULL && !peerWrite(peer, "HTTP/1.1 100 Continue\r\n\r\n"))
      return;
    while (remaining > 0) {
      const long got = peerRead(peer, block, remaining < (long long)sizeof block ? (long)remaining : (long)sizeof block);
      if (got <= 0) return;
      remaining -= got;
    }
    if (!peerWrite(peer, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n")) return;
  }
}

int main(int argc, char** argv) {
  SSL_CTX* context = NULL;
  if (argc == 3) {
    context = SSL_CTX_new(TLS_server_method());
    if (context == NULL || SSL_CTX_use_certificate_chain_file(context, argv[1]) != 1 ||
        SSL_CTX_use_PrivateKey_file(context, argv[2], SSL_FILETYPE_PEM) != 1)
      return 1;
  }
  signal(SIGCHLD, SIG_IGN);
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  struct sockaddr_in address;
  memset(&address, 0, sizeof address);
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (listener < 0 || bind(listener, (struct sockaddr*)&address, sizeof address) != 0 || listen(listener, 64) != 0 ||
      getsockname(listener, (struct sockaddr*)&address, &size) != 0)
    return 1;
  printf("%d\n", ntohs(address.sin_port));
  fflush(stdout);
  for (;;) {
    const int fd = accept4(listener, NULL, NULL, SOCK_CLOEXEC);
    if (fd < 0) continue;
    if (fork() == 0) {
      close(listener);
      struct Peer peer = {fd, NULL};
      if (context != NULL) {
        peer.tls = SSL_new(context);
        SSL_set_fd(peer.tls, fd);
        if (SSL_accept(peer.tls) != 1) _exit(1);
      }
      serve(&peer);
      _exit(0);
    }
    close(fd);
  }
}
