"""The HTTPS loop the test peers share: a threaded HTTP server on a free port of
127.0.0.1 behind the self-signed certificate of certificado_teste."""
import http.server
import os
import ssl
import sys
import threading

from certificado_teste import cria_certificado


class TratadorTeste(http.server.BaseHTTPRequestHandler):
    """HTTP/1.1 without the request log, with a whole answer in one call."""
    protocol_version = "HTTP/1.1"

    def log_message(self, *_):
        pass

    def responde(self, codigo, tipo, corpo):
        self.send_response(codigo)
        self.send_header("Content-Type", tipo)
        self.send_header("Content-Length", str(len(corpo)))
        self.end_headers()
        self.wfile.write(corpo)


def sirva_https(tratador, certificado):
    """Makes the certificate at `certificado` (its key beside it), serves
    `tratador` over TLS and prints the port as the first line of standard
    output once it accepts connections. Ends the process when standard input
    closes, so the peer does not outlive a test that dies without stopping it."""
    chave = certificado + ".chave"
    cria_certificado(certificado, chave)
    servidor = http.server.ThreadingHTTPServer(("127.0.0.1", 0), tratador)
    servidor.daemon_threads = True
    contexto = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    contexto.load_cert_chain(certificado, chave)
    servidor.socket = contexto.wrap_socket(servidor.socket, server_side=True)

    def espera_fim_da_entrada():
        sys.stdin.buffer.read()
        os._exit(0)

    threading.Thread(target=espera_fim_da_entrada, daemon=True).start()
    print(servidor.server_address[1], flush=True)
    servidor.serve_forever()
