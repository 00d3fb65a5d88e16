#!/usr/bin/env python3
"""Writes golden.txt beside this script: reference values for the key derivation, computed
independently of the C++ code (hashlib for SHA-256, the compression step written out here).

Run: python3 golden.py > golden.txt
"""
import hashlib
import struct

K = [
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
]
M = 0xFFFFFFFF
SALT = bytes.fromhex("5AC317E8")
DIGEST_ROUNDS, CARD_KEY_ROUNDS, CHECK_ROUNDS = 101, 102, 103


def rotr(x, n):
    return ((x >> n) | (x << (32 - n))) & M


def compress(state, block):
    w = list(struct.unpack(">16I", block))
    for t in range(16, 64):
        s0 = rotr(w[t - 15], 7) ^ rotr(w[t - 15], 18) ^ (w[t - 15] >> 3)
        s1 = rotr(w[t - 2], 17) ^ rotr(w[t - 2], 19) ^ (w[t - 2] >> 10)
        w.append((w[t - 16] + s0 + w[t - 7] + s1) & M)
    a, b, c, d, e, f, g, h = state
    for t in range(64):
        t1 = (h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + K[t] + w[t]) & M
        t2 = ((rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c))) & M
        a, b, c, d, e, f, g, h = (t1 + t2) & M, a, b, c, (d + t1) & M, e, f, g
    return [(x + y) & M for x, y in zip(state, [a, b, c, d, e, f, g, h])]


def self_check():
    # The compression written here must give the standard digest of one padded block.
    iv = [0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19]
    block = b"abc" + b"\x80" + b"\x00" * 52 + struct.pack(">Q", 24)
    assert struct.pack(">8I", *compress(iv, block)) == hashlib.sha256(b"abc").digest()


def sha256_then_compress(data, block):
    state = list(struct.unpack("<8I", hashlib.sha256(data).digest()))
    return struct.pack("<8I", *compress(state, block))


def derive(password, salt, rounds):
    h = hashlib.sha256(password).digest()
    b = bytes(x ^ 0x36 for x in h) + bytes(x ^ 0x5C for x in h)
    for i in range(1, rounds + 1):
        c = salt + struct.pack(">I", i)
        d1 = sha256_then_compress(c, b)
        d2 = sha256_then_compress(d1, b)
        b = d1 + d2
    return hashlib.sha256(b).digest()


def secu(password_text):
    d = derive(password_text.encode("cp949"), SALT, DIGEST_ROUNDS)
    check = derive(d, SALT, CHECK_ROUNDS).hex().upper()
    return check, derive(d, SALT, CARD_KEY_ROUNDS)


def hx(data):
    return data.hex().upper() if data else "-"


def main():
    self_check()
    print("# kind\tinputs...\texpected (hexadecimal, '-' = empty); written by golden.py")
    for data, block in [
        (b"", bytes(64)),
        (b"abc", bytes(range(64))),
        (bytes(range(100)), b"\xa5" * 64),
    ]:
        print("\t".join(["compress", hx(data), hx(block), hx(sha256_then_compress(data, block))]))
    for password, salt, rounds in [
        (b"password", SALT, 0),
        (b"password", SALT, 1),
        (b"password", SALT, 2),
        (b"password", SALT, 101),
        (b"", b"", 3),
        ("가계부".encode("cp949"), bytes(range(8)), 5),
    ]:
        print("\t".join(["derive", hx(password), hx(salt), str(rounds), hx(derive(password, salt, rounds))]))
    for text in ["secret1", "가계부2024!", "abcdef"]:
        check, key = secu(text)
        print("\t".join(["secu", text, check, hx(key)]))


if __name__ == "__main__":
    main()
