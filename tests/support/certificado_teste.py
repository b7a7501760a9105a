"""The self-signed certificate the test peers make at start."""
import os
import random

from OpenSSL import crypto


def cria_certificado(caminho, caminho_chave, host="127.0.0.1"):
    """A certificate for `host` (an IP address) in PEM at `caminho`, its key
    beside it at `caminho_chave`, readable by its owner alone."""
    chave = crypto.PKey()
    chave.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.set_version(2)
    cert.set_serial_number(random.getrandbits(63))
    cert.get_subject().CN = host
    cert.set_issuer(cert.get_subject())
    cert.gmtime_adj_notBefore(-3600)
    cert.gmtime_adj_notAfter(24 * 3600)
    cert.set_pubkey(chave)
    cert.add_extensions([
        crypto.X509Extension(b"basicConstraints", True, b"CA:TRUE"),
        crypto.X509Extension(b"subjectAltName", False, b"IP:" + host.encode()),
    ])
    cert.sign(chave, "sha256")
    with open(caminho, "wb") as f:
        f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))
    fd = os.open(caminho_chave, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(fd, "wb") as f:
        f.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, chave))
