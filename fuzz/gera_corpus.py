#!/usr/bin/env python3
"""Writes the seed corpus of the scale fuzz targets (fuzz/corpus/<target>/).

An input is a 16-byte header (see FuzzBalanca.cpp) followed by frames separated by
0xFF. The frames are the layouts scale-sim streams (tools/scale-sim/QuadrosSimulador.h)
and the ways real lines garble them.
"""
import os

STX, ETX, SEP = b"\x02", b"\x03", b"\xff"
AQUI = os.path.dirname(os.path.abspath(__file__))


def cabecalho(inicio=2, fim=3, estab=b"E", osc=b"\x00", pos_estab=2, pos_peso=3, tamanho=7,
              decimais=3, flags8=1, verificacoes=0, buffer=0, flags11=0x04, limite=5, tara=0,
              agregada=0, modelo=0):
    b = bytes([inicio, fim, estab[0], osc[0], pos_estab & 0xFF, pos_peso & 0xFF, tamanho & 0xFF,
               decimais & 0xFF, flags8, verificacoes & 0xFF, buffer & 0xFF, flags11, limite, tara,
               agregada, modelo])
    assert len(b) == 16
    return b


def inteiro(peso, largura, decimais):
    neg = peso < 0
    dig = largura - 1 if neg else largura
    v = min(round(abs(peso) * 10 ** decimais), 10 ** dig - 1)
    s = str(v).rjust(dig, "0")[-dig:]
    return ("-" if neg else "") + s


def decimal(peso, largura):
    return ("%0*.3f" % (largura, peso))[-largura:]


def generico(p, estavel):
    return STX + (b"E" if estavel else b"M") + inteiro(p, 7, 3).encode() + ETX


def toledo(p, estavel):
    return STX + b"0" + (b"E" if estavel else b"O") + b" " + inteiro(p, 6, 3).encode() + ETX


def lider(p, estavel):
    return STX + decimal(p, 8).encode() + (b"E" if estavel else b"I") + ETX


def libratek(p, estavel):
    return STX + (b"E" if estavel else b"M") + b",GS," + b" " * 13 + decimal(p, 7).encode() + ETX


def digitron(p, estavel):
    return STX + (b"E" if estavel else b"M") + inteiro(p, 6, 3).encode() + ETX


PESAGEM = [(0, True), (0.137, False), (8.4, False), (8.5, True), (8.5, True), (8.5, True),
           (8.5, True), (8.5, False), (0, True)]


def pesagem(formato):
    return [formato(p, e) for p, e in PESAGEM]


def garbled(formato):
    q = formato(12.345, True)
    return [q[:-1], q[1:], b"xx!" + q, q[: len(q) // 2], q[len(q) // 2:], q.replace(b"1", b" ", 1),
            q.replace(b"0", b"-", 1), q + q + q[:3], b"\r\n", b""]


def escreve(alvo, nome, conteudo):
    d = os.path.join(AQUI, "corpus", alvo)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, nome), "wb") as f:
        f.write(conteudo)


def junta(h, quadros):
    return h + SEP.join(quadros)


def main():
    g = cabecalho()
    escreve("generica", "pesagem", junta(g, pesagem(generico)))
    escreve("generica", "ruido", junta(g, garbled(generico)))
    escreve("generica", "repeticoes", junta(cabecalho(flags8=0, verificacoes=3), pesagem(generico)))
    escreve("generica", "comando", junta(cabecalho(flags8=1 | 4), pesagem(generico)))
    escreve("generica", "buffer10", junta(cabecalho(buffer=10), pesagem(generico) + garbled(generico)))
    escreve("generica", "virgula", junta(cabecalho(pos_peso=2, tamanho=6, decimais=2),
                                          [b"E001,50", b"E-00150", b"E00 150", b"E1.2.3", b"E001,50\r\n"]))
    escreve("generica", "automatica", junta(cabecalho(flags11=0x04 | 16 | 32, tara=50, agregada=20),
                                             pesagem(generico)))

    t = cabecalho(osc=b"O", modelo=0)
    escreve("toledo", "pesagem", junta(t, pesagem(toledo)))
    escreve("toledo", "ruido", junta(t, garbled(toledo)))
    escreve("toledo", "sem_produto", junta(cabecalho(osc=b"O", flags11=0x84), pesagem(toledo)))

    l = cabecalho(osc=b"I", modelo=1)
    escreve("lider", "pesagem", junta(l, pesagem(lider)))
    escreve("lider", "ruido", junta(l, garbled(lider)))
    escreve("lider", "sem_serial", junta(cabecalho(inicio=0, fim=0, osc=b"\x00", flags11=0x06), pesagem(lider)))

    b = cabecalho(modelo=3)
    escreve("libratek", "pesagem", junta(b, pesagem(libratek)))
    escreve("libratek", "ruido", junta(b, garbled(libratek)))

    d = cabecalho(pos_estab=2, pos_peso=3, tamanho=6, modelo=2)
    escreve("digitron", "pesagem", junta(d, pesagem(digitron)))
    escreve("digitron", "ruido", junta(d, garbled(digitron)))

    # TCP: the stream cut into reads at odd places.
    fluxo = b"lixo" + b"".join(pesagem(generico))
    pedacos = [fluxo[i:i + 7] for i in range(0, len(fluxo), 7)]
    escreve("tcp", "generica", junta(cabecalho(pos_estab=1, pos_peso=2, buffer=9, modelo=16), pedacos))
    fluxo = b"".join(pesagem(toledo))
    pedacos = [fluxo[i:i + 13] for i in range(0, len(fluxo), 13)]
    escreve("tcp", "toledo", junta(cabecalho(osc=b"O", buffer=10, modelo=0), pedacos))
    escreve("tcp", "sem_inicio", junta(cabecalho(buffer=0, modelo=0), [b"x" * 40, b"y" * 30 + STX, b"z" * 25]))

    escreve("arquivo", "toledo", junta(cabecalho(modelo=0), [b"PL:000000\r\n", b"PL:012345\r\n"] * 3))
    escreve("arquivo", "toledo_t", junta(cabecalho(modelo=10), [b"PL:012345\r\n"] * 3))
    escreve("arquivo", "lider", junta(cabecalho(modelo=1), [b"0000.000", b"0012.345\r\n", b"0012.390", b"??"]))
    escreve("arquivo", "digitron", junta(cabecalho(modelo=2, flags11=0x44), [b"0005.000", b"-001.000", b""]))

    escreve("texto", "pares", junta(cabecalho(), [STX + b"a" + ETX + STX + b"b" + ETX, b"1e5", b" 12.5 ", b"-.5"]))
    escreve("texto", "colchetes", junta(cabecalho(inicio=ord("["), fim=ord("]")), [b"[12.345]U", b"]x[", b"[[1]]"]))


if __name__ == "__main__":
    main()
