#!/usr/bin/env python3
"""FTPS server on loopback for the tests of the FTP client.

Explicit TLS is required on the control and the data connections. At start it
makes a self-signed certificate for 127.0.0.1 (written to --certificado, its key
beside it), listens on a free port of 127.0.0.1 and prints that port as the
first line of standard output once it accepts connections. It serves --pasta
read-only to one user, whose password comes in the environment variable
SERVIDOR_FTP_SENHA. Every command received is appended to --log, one a line
(the password masked).

It ends when its standard input closes, so it does not outlive a test process
that dies without stopping it.

--parar-apos N: the first data transfer goes silent after N bytes (the
connection stays open, nothing more is sent), as a stalled link would.
"""
import argparse
import logging
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer

from certificado_teste import cria_certificado


class DTPQuePara(TLS_DTPHandler):
    parar_apos = None
    ja_parou = False

    def __init__(self, sock, cmd_channel):
        super().__init__(sock, cmd_channel)
        self.enviados = 0
        self.vai_parar = self.parar_apos is not None and not DTPQuePara.ja_parou
        if self.vai_parar:
            DTPQuePara.ja_parou = True

    def readable(self):
        # The client starts TLS on a data connection as soon as it opens,
        # before the transfer command; the handshake must be read meanwhile.
        return self._ssl_accepting or super().readable()

    def send(self, data):
        if self.vai_parar and self.enviados >= self.parar_apos:
            # Out of the loop: nothing more is written, nothing is closed.
            self.del_channel()
            return 0
        enviados = super().send(data)
        self.enviados += enviados
        return enviados


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--pasta", required=True)
    p.add_argument("--usuario", required=True)
    p.add_argument("--certificado", required=True)
    p.add_argument("--log", required=True)
    p.add_argument("--parar-apos", type=int)
    args = p.parse_args()

    logging.basicConfig(level=logging.WARNING, stream=sys.stderr)
    chave = args.certificado + ".chave"
    cria_certificado(args.certificado, chave)

    autorizador = DummyAuthorizer()
    autorizador.add_user(args.usuario, os.environ["SERVIDOR_FTP_SENHA"], args.pasta,
                         perm="elr")

    log = open(args.log, "a", encoding="utf-8", buffering=1)

    class Tratador(TLS_FTPHandler):
        def pre_process_command(self, line, cmd, arg):
            log.write("PASS ****\n" if cmd == "PASS" else line + "\n")
            super().pre_process_command(line, cmd, arg)

    Tratador.authorizer = autorizador
    Tratador.certfile = args.certificado
    Tratador.keyfile = chave
    Tratador.tls_control_required = True
    Tratador.tls_data_required = True
    Tratador.banner = "servidor FTP de teste"
    Tratador.auth_failed_timeout = 0  # a wrong password answered at once
    DTPQuePara.parar_apos = args.parar_apos
    Tratador.dtp_handler = DTPQuePara

    def espera_fim_da_entrada():
        sys.stdin.buffer.read()
        os._exit(0)

    threading.Thread(target=espera_fim_da_entrada, daemon=True).start()

    servidor = FTPServer(("127.0.0.1", 0), Tratador)
    print(servidor.socket.getsockname()[1], flush=True)
    servidor.serve_forever()


if __name__ == "__main__":
    main()
