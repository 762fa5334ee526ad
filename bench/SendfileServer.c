/* A loopback HTTP server for the download benchmarks, made to be faster than any client it
 * serves: every GET is answered with a body of the size given on the command line, sent from
 * memory (a memfd) with sendfile, so the server copies nothing itself; each connection has a
 * process of its own. Prints its port on the first line of its output, then serves until it is
 * ended by a signal.
 *
 *   bench_sendfile_server <body bytes>
 *   bench_sendfile_server <file>           the file's content is the body
 */
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

static int makeBody(long long size) {
  int body = memfd_create("body", MFD_CLOEXEC);
  if (body < 0 || ftruncate(body, size) != 0) return -1;
  static char block[1 << 20];
  for (size_t i = 0; i < sizeof block; ++i) block[i] = (char)(i % 251);
  for (long long done = 0; done < size;) {
    const size_t piece = size - done < (long long)sizeof block ? (size_t)(size - done) : sizeof block;
    const ssize_t written = pwrite(body, block, piece, done);
    if (written <= 0) return -1;
    done += written;
  }
  return body;
}

/* Reads up to the blank line that ends the request head; 0 when one arrived. */
static int readRequestHead(int connection) {
  char head[8192];
  size_t held = 0;
  while (held < sizeof head - 1) {
    const ssize_t got = recv(connection, head + held, sizeof head - 1 - held, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return -1;
    held += (size_t)got;
    head[held] = '\0';
    if (strstr(head, "\r\n\r\n") != NULL) return 0;
  }
  return -1;
}

static void serve(int connection, int body, long long size) {
  if (readRequestHead(connection) != 0) return;
  char status[256];
  const int length = snprintf(status, sizeof status,
                              "HTTP/1.1 200 OK\r\nContent-Length: %lld\r\nContent-Type: application/octet-stream\r\n"
                              "Connection: close\r\n\r\n",
                              size);
  if (send(connection, status, (size_t)length, MSG_MORE) != length) return;
  off_t offset = 0;
  while (offset < size) {
    const ssize_t sent = sendfile(connection, body, &offset, (size_t)(size - offset));
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return;
  }
  shutdown(connection, SHUT_WR);
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s <body bytes> | <file>\n", argv[0]);
    return 2;
  }
  struct stat file;
  const int isFile = stat(argv[1], &file) == 0 && S_ISREG(file.st_mode);
  const long long size = isFile ? (long long)file.st_size : strtoll(argv[1], NULL, 10);
  const int body = isFile ? open(argv[1], O_RDONLY | O_CLOEXEC) : size > 0 ? makeBody(size) : -1;
  if (body < 0) {
    perror("body");
    return 1;
  }
  signal(SIGPIPE, SIG_IGN);
  signal(SIGCHLD, SIG_IGN); /* children are reaped by the system */

  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  struct sockaddr_in address;
  memset(&address, 0, sizeof address);
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t addressLength = sizeof address;
  if (listener < 0 || bind(listener, (struct sockaddr*)&address, sizeof address) != 0 || listen(listener, 64) != 0 ||
      getsockname(listener, (struct sockaddr*)&address, &addressLength) != 0) {
    perror("listen");
    return 1;
  }
  printf("%d\n", ntohs(address.sin_port));
  fflush(stdout);

  for (;;) {
    const int connection = accept(listener, NULL, NULL);
    if (connection < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      perror("accept");
      return 1;
    }
    const pid_t child = fork();
    if (child == 0) {
      close(listener);
      serve(connection, body, size);
      _exit(0);
    }
    close(connection);
  }
}
