#!/usr/bin/env python3
"""A forwarding HTTP proxy for tests: serves plain-HTTP proxy requests (absolute-form targets),
forwards them, and writes one line per request ("METHOD URL") to the log. Prints its port.

Hosts under .test are served from 127.0.0.1: programs do not send loopback addresses to a
proxy, so a test names its local service this way to reach it only through the proxy."""
import http.client
import http.server
import sys
import urllib.parse

log_path = sys.argv[1]


class Proxy(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def forward(self):
        with open(log_path, "a") as log:
            log.write(f"{self.command} {self.path}\n")
        target = urllib.parse.urlsplit(self.path)
        if target.scheme != "http" or not target.hostname:
            self.send_error(400, "absolute http URL expected")
            return
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else None
        headers = {k: v for k, v in self.headers.items()
                   if k.lower() not in ("proxy-connection", "connection", "keep-alive")}
        path = target.path or "/"
        if target.query:
            path += "?" + target.query
        try:
            host = "127.0.0.1" if target.hostname.endswith(".test") else target.hostname
            upstream = http.client.HTTPConnection(host, target.port or 80, timeout=30)
            upstream.request(self.command, path, body=body, headers=headers)
            answer = upstream.getresponse()
            data = answer.read()
        except OSError as error:
            self.send_error(502, str(error))
            return
        self.send_response(answer.status, answer.reason)
        for k, v in answer.getheaders():
            if k.lower() not in ("connection", "keep-alive", "transfer-encoding", "content-length"):
                self.send_header(k, v)
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(data)
        self.close_connection = True

    do_GET = do_POST = do_HEAD = do_PUT = do_DELETE = forward

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Proxy)
print(server.server_address[1], flush=True)
server.serve_forever()
