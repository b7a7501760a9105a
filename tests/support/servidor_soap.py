#!/usr/bin/env python3
"""HTTPS server on loopback standing in for the tax authority's SOAP services.

At start it makes a self-signed certificate for 127.0.0.1 (written to
--certificado, its key beside it), listens on a free port of 127.0.0.1 and
prints that port as the first line of standard output once it accepts
connections. Every POST is recorded in --pedidos: its body as pedido-N.xml and
its headers as pedido-N.cabecalhos (N from 1). What it answers depends on
--modo:

  resposta    200 with the file --resposta as it is (a whole SOAP envelope)
  lento       nothing: silent for --espera seconds, as a stalled service
  falha       500 with a SOAP 1.2 fault whose reason repeats the cfeDadosMsg
              it received (a careless server echoing the request)
  http500     500 with a plain HTML page
  malformado  200 with the first half of --resposta

It ends when its standard input closes, so it does not outlive a test process
that dies without stopping it.
"""
import argparse
import os
import threading
import time
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape

from https_teste import TratadorTeste, sirva_https

FALHA = """<?xml version="1.0" encoding="utf-8"?>
<soap:Envelope xmlns:soap="http://www.w3.org/2003/05/soap-envelope">
  <soap:Body>
    <soap:Fault>
      <soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code>
      <soap:Reason><soap:Text xml:lang="pt-BR">Erro ao processar a consulta {0}</soap:Text></soap:Reason>
    </soap:Fault>
  </soap:Body>
</soap:Envelope>
"""

PAGINA_500 = b"<html><body><h1>500 - Internal server error.</h1></body></html>"


def dados_da_consulta(corpo):
    """The text of cfeDadosMsg, whatever its namespace; empty if none."""
    try:
        raiz = ET.fromstring(corpo)
    except ET.ParseError:
        return ""
    for elemento in raiz.iter():
        if elemento.tag.rsplit("}", 1)[-1] == "cfeDadosMsg":
            return elemento.text or ""
    return ""


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--certificado", required=True)
    p.add_argument("--pedidos", required=True)
    p.add_argument("--resposta")
    p.add_argument("--modo", default="resposta",
                   choices=["resposta", "lento", "falha", "http500", "malformado"])
    p.add_argument("--espera", type=float, default=60)
    args = p.parse_args()

    resposta = b""
    if args.resposta:
        with open(args.resposta, "rb") as f:
            resposta = f.read()
    os.makedirs(args.pedidos, exist_ok=True)
    contador = {"n": 0}
    trava = threading.Lock()

    class Tratador(TratadorTeste):

        def do_POST(self):
            corpo = self.rfile.read(int(self.headers.get("Content-Length", "0")))
            with trava:
                contador["n"] += 1
                n = contador["n"]
            base = os.path.join(args.pedidos, "pedido-%d" % n)
            with open(base + ".cabecalhos", "w", encoding="utf-8") as f:
                f.write("%s %s\n" % (self.command, self.path))
                for nome, valor in self.headers.items():
                    f.write("%s: %s\n" % (nome, valor))
            with open(base + ".xml", "wb") as f:
                f.write(corpo)

            soap = "application/soap+xml; charset=utf-8"
            if args.modo == "resposta":
                self.responde(200, soap, resposta)
            elif args.modo == "lento":
                time.sleep(args.espera)
                self.close_connection = True
            elif args.modo == "falha":
                texto = FALHA.format(escape(dados_da_consulta(corpo)))
                self.responde(500, soap, texto.encode("utf-8"))
            elif args.modo == "http500":
                self.responde(500, "text/html", PAGINA_500)
            else:
                self.responde(200, soap, resposta[: len(resposta) // 2])

    sirva_https(Tratador, args.certificado)


if __name__ == "__main__":
    main()
