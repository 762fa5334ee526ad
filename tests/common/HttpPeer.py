# The program behind HttpPeer: a Python standard-library HTTP/1.1 server scripted through
# JSON lines on its standard input. It prints "port N" once listening; "route" and "clear"
# answer "ok"; "log" answers one "R" line per request (method, target, body bytes sent,
# complete flag, request body in hex) followed by its "H" header lines and, for a
# multipart/form-data body, one "P" line per part (field name, announced file name, part
# content type, size, SHA-256, contents in hex), then ".". "sent" answers "sent N", the body
# bytes of the latest answer for a target so far.

import binascii, email.utils, hashlib, json, re, select, socket, ssl, sys, threading, time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

PATTERN = bytes(i % 251 for i in range(251 * 4200))
routes = {}
entries = []
state = threading.Condition()
inflight = [0]
# Targets whose request has been read, and targets whose connection the client has closed.
arrived = set()
closed = set()
# The entry of the latest request for each target, read while its answer is under way.
latest = {}


def pattern(offset, size):
    start = offset % 251
    return memoryview(PATTERN)[start:start + size]


def pick(target):
    with state:
        for key in (target, target.split('?', 1)[0], '*'):
            if key in routes:
                queue = routes[key]
                return queue.pop(0) if len(queue) > 1 else queue[0]
    return {'status': 404, 'body': 'no route\n'}


class Handler(BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def log_message(self, *args):
        pass

    def setup(self):
        super().setup()
        self.served = []

    def finish(self):
        super().finish()
        with state:
            closed.update(self.served)
            state.notify_all()

    def await_events(self, spec):
        # afterRequest: a request for that target has been read; afterClose: a connection that
        # carried that target has been closed. Ten seconds at most.
        deadline = time.time() + 10
        with state:
            for key, seen in (('afterRequest', arrived), ('afterClose', closed)):
                target = spec.get(key)
                while target and target not in seen and time.time() < deadline:
                    state.wait(deadline - time.time())

    def read_body(self, spec):
        length = int(self.headers.get('Content-Length', '0') or '0')
        if spec.get('readDelay', 0) or spec.get('dropAfterRead', -1) >= 0:
            return self.read_slowly(spec, length)
        if self.headers.get('Transfer-Encoding', '').lower() == 'chunked':
            body = b''
            while True:
                size = int(self.rfile.readline().split(b';')[0].strip() or b'0', 16)
                if size == 0:
                    while self.rfile.readline() not in (b'\r\n', b'\n', b''):
                        pass
                    return body
                body += self.rfile.read(size)
                self.rfile.readline()
        return self.rfile.read(length) if length > 0 else b''

    def read_slowly(self, spec, length):
        # A slow reader: readChunk bytes, then readDelay seconds; dropAfterRead ends the
        # connection without an answer once that many bytes came in.
        body = b''
        drop = spec.get('dropAfterRead', -1)
        while len(body) < length:
            data = self.rfile.read1(min(spec.get('readChunk', 16384), length - len(body)))
            if not data:
                raise ConnectionResetError('client closed')
            body += data
            if 0 <= drop <= len(body):
                raise ConnectionAbortedError('dropped')
            time.sleep(spec.get('readDelay', 0))
        return body

    def handle_any(self):
        # Recorded as soon as it is read, so that a clear made after the client had its answer
        # cannot miss it and a later clear cannot see it come back.
        entry = {'method': self.command, 'target': self.path, 'headers': list(self.headers.items()),
                 'body': b'', 'sent': 0, 'complete': False}
        with state:
            inflight[0] += 1
            entries.append(entry)
            arrived.add(self.path)
            latest[self.path] = entry
            state.notify_all()
        self.served.append(self.path)
        spec = pick(self.path)
        try:
            if self.command != 'CONNECT':
                entry['body'] = self.read_body(spec)
            self.respond(spec, entry)
        except ConnectionAbortedError:
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
            self.close_connection = True
        finally:
            with state:
                inflight[0] -= 1
                state.notify_all()

    do_GET = do_HEAD = do_POST = do_PUT = do_DELETE = do_CONNECT = handle_any

    def not_modified(self, spec):
        since = self.headers.get('If-Modified-Since')
        if not since or not spec.get('lastModified'):
            return False
        try:
            return email.utils.parsedate_to_datetime(since).timestamp() >= spec['lastModified']
        except (TypeError, ValueError):
            return False

    def respond(self, spec, entry):
        self.await_events(spec)
        self.pause(spec.get('delay', 0))
        headers = [tuple(h) for h in spec.get('headers', [])]
        if spec.get('lastModified'):
            headers.append(('Last-Modified', email.utils.formatdate(spec['lastModified'], usegmt=True)))
        if self.not_modified(spec):
            self.send_response(304)
            for name, value in headers:
                self.send_header(name, value)
            self.end_headers()
            entry['complete'] = True
            return
        body = bytes.fromhex(spec.get('bodyHex', ''))
        size = spec['bodySize'] if spec.get('bodySize', -1) >= 0 else len(body)
        self.send_response(spec.get('status', 200), spec.get('reason'))
        for name, value in headers:
            self.send_header(name, value)
        if spec.get('contentLength', True):
            self.send_header('Content-Length', str(size))
        else:
            self.send_header('Connection', 'close')
            self.close_connection = True
        self.end_headers()
        if self.command == 'HEAD':
            entry['complete'] = True
            return
        self.send_body(spec, body, size, entry)

    def pause(self, seconds):
        # Sleeps, but gives up as soon as the client has gone.
        deadline = time.time() + seconds
        while time.time() < deadline:
            readable, _, _ = select.select([self.connection], [], [], min(0.05, max(0, deadline - time.time())))
            if readable:
                if socket.socket.recv(self.connection, 1, socket.MSG_PEEK) == b'':
                    raise ConnectionResetError('client closed')
                time.sleep(0.05)

    def send_body(self, spec, body, size, entry):
        chunk = max(1, spec.get('chunkSize', 65536))
        cut = spec.get('cutAfter', -1)
        stall = spec.get('stallAfter', -1)
        end = size if cut < 0 else min(size, cut)
        generated = spec.get('bodySize', -1) >= 0
        sent = 0
        if stall == 0:
            self.pause(spec.get('stallSeconds', 0))
        while sent < end:
            boundary = stall if sent < stall < end else end
            n = min(chunk, boundary - sent)
            self.wfile.write(pattern(sent, n) if generated else memoryview(body)[sent:sent + n])
            sent += n
            entry['sent'] = sent
            if sent == stall:
                self.pause(spec.get('stallSeconds', 0))
            elif spec.get('chunkDelay', 0) and sent < end:
                self.pause(spec['chunkDelay'])
        if end < size:
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
            return
        entry['complete'] = True


class Server(ThreadingHTTPServer):
    daemon_threads = True
    tls = None

    def finish_request(self, request, client_address):
        if self.tls is not None:
            try:
                request = self.tls.wrap_socket(request, server_side=True)
            except (ssl.SSLError, OSError):
                return
        self.RequestHandlerClass(request, client_address, self)


def clean(text):
    return text.replace('\t', ' ').replace('\n', ' ').replace('\r', ' ')


def form_parts(entry):
    kind = dict(entry['headers']).get('Content-Type', '')
    found = re.search(r'boundary=("?)([^";]+)\1', kind)
    if not kind.startswith('multipart/form-data') or not found:
        return []
    parts = []
    for chunk in entry['body'].split(b'--' + found.group(2).encode())[1:]:
        if chunk.startswith(b'--'):
            break
        head, _, content = chunk[2:].partition(b'\r\n\r\n')
        content = content[:-2] if content.endswith(b'\r\n') else content
        fields = {}
        for line in head.decode('latin-1').split('\r\n'):
            name, _, value = line.partition(':')
            fields[name.strip().lower()] = value.strip()
        disposition = fields.get('content-disposition', '')
        field = re.search(r'\bname="([^"]*)"', disposition)
        announced = re.search(r'\bfilename="([^"]*)"', disposition)
        parts.append((field.group(1) if field else '', announced.group(1) if announced else '',
                      fields.get('content-type', ''), len(content), hashlib.sha256(content).hexdigest(),
                      binascii.hexlify(content[:65536]).decode()))
    return parts


def wait_for_answers():
    # Called with state held: until every answer in progress has ended, or 10 s passed.
    deadline = time.time() + 10
    while inflight[0] > 0 and time.time() < deadline:
        state.wait(deadline - time.time())


def write_log():
    with state:
        wait_for_answers()
        out = []
        for e in entries:
            out.append('R\t%s\t%s\t%d\t%d\t%s' % (e['method'], clean(e['target']), e['sent'], int(e['complete']),
                                                 binascii.hexlify(e['body']).decode()))
            out.extend('H\t%s\t%s' % (clean(n), clean(v)) for n, v in e['headers'])
            out.extend('P\t%s\t%s\t%s\t%d\t%s\t%s' % (clean(p[0]), clean(p[1]), clean(p[2]), p[3], p[4], p[5])
                       for p in form_parts(e))
    sys.stdout.write('\n'.join(out + ['.']) + '\n')
    sys.stdout.flush()


def main():
    server = Server(('127.0.0.1', 0), Handler)
    if len(sys.argv) == 3:
        server.tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        server.tls.load_cert_chain(sys.argv[1], sys.argv[2])
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdout.write('port %d\n' % server.server_address[1])
    sys.stdout.flush()
    for line in sys.stdin:
        if not line.strip():
            continue
        command = json.loads(line)
        if command['op'] == 'route':
            with state:
                routes[command['target']] = command['responses']
        elif command['op'] == 'clear':
            with state:
                wait_for_answers()
                entries.clear()
                arrived.clear()
                closed.clear()
        elif command['op'] == 'log':
            write_log()
            continue
        elif command['op'] == 'sent':
            with state:
                entry = latest.get(command['target'])
                sent = entry['sent'] if entry else -1
            sys.stdout.write('sent %d\n' % sent)
            sys.stdout.flush()
            continue
        sys.stdout.write('ok\n')
        sys.stdout.flush()


main()
