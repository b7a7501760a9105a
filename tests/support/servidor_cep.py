#!/usr/bin/env python3
"""HTTPS server on loopback standing in for the postal-code (CEP) address service.

At start it makes a self-signed certificate for 127.0.0.1 (written to
--certificado, its key beside it), listens on a free port of 127.0.0.1 and
prints that port as the first line of standard output once it accepts
connections. It answers GET /ws/<cep>/json/ from the files of --fixtures
(<cep>.json) and writes the path of every request, one a line, to --pedidos.
What it answers depends on --modo:

  normal      200 with the CEP's file; {"erro": true} for a CEP without one
  lento       nothing: silent for --espera seconds, as a stalled service
  http500     500 with a plain HTML page
  malformado  200 with the first half of the CEP's file
  erro        200 with {"erro": true} whatever the CEP

It ends when its standard input closes, so it does not outlive a test process
that dies without stopping it.
"""
import argparse
import os
import threading
import time

from https_teste import TratadorTeste, sirva_https

DESCONHECIDO = b'{\n  "erro": true\n}\n'
PAGINA_500 = b"<html><body><h1>500 - Internal server error.</h1></body></html>"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--certificado", required=True)
    p.add_argument("--fixtures", required=True)
    p.add_argument("--pedidos", required=True)
    p.add_argument("--modo", default="normal",
                   choices=["normal", "lento", "http500", "malformado", "erro"])
    p.add_argument("--espera", type=float, default=60)
    args = p.parse_args()

    trava = threading.Lock()

    class Tratador(TratadorTeste):

        def do_GET(self):
            with trava:
                with open(args.pedidos, "a", encoding="utf-8") as f:
                    f.write(self.path + "\n")
            partes = self.path.strip("/").split("/")
            cep = partes[1] if len(partes) == 3 and partes[0] == "ws" and partes[2] == "json" else ""
            arquivo = os.path.join(args.fixtures, cep + ".json")
            conteudo = None
            if cep.isdigit() and os.path.isfile(arquivo):
                with open(arquivo, "rb") as f:
                    conteudo = f.read()

            json = "application/json; charset=utf-8"
            if args.modo == "lento":
                time.sleep(args.espera)
                self.close_connection = True
            elif args.modo == "http500":
                self.responde(500, "text/html", PAGINA_500)
            elif args.modo == "erro" or conteudo is None:
                self.responde(200, json, DESCONHECIDO)
            elif args.modo == "malformado":
                self.responde(200, json, conteudo[: len(conteudo) // 2])
            else:
                self.responde(200, json, conteudo)

    sirva_https(Tratador, args.certificado)


if __name__ == "__main__":
    main()
