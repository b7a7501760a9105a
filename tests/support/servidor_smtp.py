#!/usr/bin/env python3
"""SMTP server on loopback for the tests of the mail component.

Listens on a free port of 127.0.0.1 and prints that port as the first line of
standard output once it accepts connections. Every message received is written
to --pasta as NNNN.eml (the bytes after DATA, as they arrived). What the
clients did is appended to --log, one event a line: CONEXAO, STARTTLS,
AUTH <mechanism> <user> aceito|recusado, MAIL <address>, RCPT <address>, DATA.
No password is ever written there.

--starttls: STARTTLS offered and required before any other command.
--tls: TLS from the first byte (smtps).
Both make a self-signed certificate for 127.0.0.1 at start, written as a PEM
file to --certificado (its key beside it).
--usuario NAME: login required (AUTH LOGIN or PLAIN, over TLS only); the
password comes in the environment variable SERVIDOR_SMTP_SENHA.
--lento SECONDS: each connection is accepted, then nothing is said for that
long before the greeting; with --lentas N, only the first N connections.

It ends when its standard input closes, so it does not outlive a test process
that dies without stopping it.
"""
import argparse
import asyncio
import itertools
import logging
import os
import ssl
import sys
import threading
import warnings

from aiosmtpd.smtp import SMTP, AuthResult

from certificado_teste import cria_certificado


class Gravador:
    """The handler: records the envelope and writes each message to a file."""

    def __init__(self, pasta, registra):
        self.pasta = pasta
        self.registra = registra
        self.numeros = itertools.count(1)

    # Called without await, once the TLS handshake is done.
    def handle_STARTTLS(self, server, session, envelope):
        self.registra("STARTTLS")
        return True

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        self.registra("MAIL " + address)
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        self.registra("RCPT " + address)
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.registra("DATA")
        nome = os.path.join(self.pasta, "%04d.eml" % next(self.numeros))
        with open(nome + ".parcial", "wb") as f:
            f.write(envelope.original_content)
        os.replace(nome + ".parcial", nome)
        return "250 Message accepted for delivery"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--pasta", required=True)
    p.add_argument("--log", required=True)
    p.add_argument("--certificado")
    modo = p.add_mutually_exclusive_group()
    modo.add_argument("--starttls", action="store_true")
    modo.add_argument("--tls", action="store_true")
    p.add_argument("--usuario")
    p.add_argument("--lento", type=float, default=0)
    p.add_argument("--lentas", type=int)
    args = p.parse_args()

    logging.basicConfig(level=logging.WARNING, stream=sys.stderr)
    # aiosmtpd warns of what these tests do on purpose (login over implicit
    # TLS, its own deprecated field).
    logging.getLogger("mail.log").setLevel(logging.ERROR)
    warnings.simplefilter("ignore")
    log = open(args.log, "a", encoding="utf-8", buffering=1)

    def registra(linha):
        log.write(linha + "\n")

    contexto = None
    if args.starttls or args.tls:
        if not args.certificado:
            p.error("--starttls e --tls pedem --certificado")
        chave = args.certificado + ".chave"
        cria_certificado(args.certificado, chave)
        contexto = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        contexto.load_cert_chain(args.certificado, chave)

    senha = os.environ.get("SERVIDOR_SMTP_SENHA", "").encode("utf-8")

    def autentica(server, session, envelope, mechanism, auth_data):
        usuario = auth_data.login.decode("utf-8", "replace")
        aceito = auth_data.login == args.usuario.encode("utf-8") and auth_data.password == senha
        registra("AUTH %s %s %s" % (mechanism, usuario, "aceito" if aceito else "recusado"))
        return AuthResult(success=aceito, handled=False)

    gravador = Gravador(args.pasta, registra)
    lentas = itertools.count(1)

    class Sessao(SMTP):
        def connection_made(self, transport):
            if self.transport is None:  # not the same connection after STARTTLS
                registra("CONEXAO")
            super().connection_made(transport)

        async def _handle_client(self):
            if args.lento and (args.lentas is None or next(lentas) <= args.lentas):
                await asyncio.sleep(args.lento)
            await super()._handle_client()

    laco = asyncio.new_event_loop()
    asyncio.set_event_loop(laco)

    def sessao():
        opcoes = dict(hostname="servidor-smtp-teste", loop=laco)
        if args.starttls:
            opcoes.update(tls_context=contexto, require_starttls=True)
        if args.usuario:
            # Over implicit TLS the connection is already protected.
            opcoes.update(auth_required=True, authenticator=autentica,
                          auth_require_tls=not args.tls)
        return Sessao(gravador, **opcoes)

    servidor = laco.run_until_complete(laco.create_server(
        sessao, "127.0.0.1", 0, ssl=contexto if args.tls else None))

    def espera_fim_da_entrada():
        sys.stdin.buffer.read()
        os._exit(0)

    threading.Thread(target=espera_fim_da_entrada, daemon=True).start()

    print(servidor.sockets[0].getsockname()[1], flush=True)
    laco.run_forever()


if __name__ == "__main__":
    main()
