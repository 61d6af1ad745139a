#!/usr/bin/python3
"""Independent numpy transcription of the RAW core's colour science.

Written from the published methods (Robertson's isotemperature lines,
Bradford adaptation, the DNG colour model), not from the C++ code. Prints
one JSON object of named results that the C++ tests compare with to 1e-9
relative.
"""
import json
import sys

import numpy as np

LINES = np.array([
    [0, 0.18006, 0.26352, -0.24341], [10, 0.18066, 0.26589, -0.25479], [20, 0.18133, 0.26846, -0.26876],
    [30, 0.18208, 0.27119, -0.28539], [40, 0.18293, 0.27407, -0.30470], [50, 0.18388, 0.27709, -0.32675],
    [60, 0.18494, 0.28021, -0.35156], [70, 0.18611, 0.28342, -0.37915], [80, 0.18740, 0.28668, -0.40955],
    [90, 0.18880, 0.28997, -0.44278], [100, 0.19032, 0.29326, -0.47888], [125, 0.19462, 0.30141, -0.58204],
    [150, 0.19962, 0.30921, -0.70471], [175, 0.20525, 0.31647, -0.84901], [200, 0.21142, 0.32312, -1.0182],
    [225, 0.21807, 0.32909, -1.2168], [250, 0.22511, 0.33439, -1.4512], [275, 0.23247, 0.33904, -1.7298],
    [300, 0.24010, 0.34308, -2.0637], [325, 0.24702, 0.34655, -2.4681], [350, 0.25591, 0.34951, -2.9641],
    [375, 0.26400, 0.35200, -3.5814], [400, 0.27218, 0.35407, -4.3633], [425, 0.28039, 0.35577, -5.3762],
    [450, 0.28863, 0.35714, -6.7262], [475, 0.29685, 0.35823, -8.5955], [500, 0.30505, 0.35907, -11.324],
    [525, 0.31320, 0.35968, -15.628], [550, 0.32129, 0.36011, -23.325], [575, 0.32931, 0.36038, -40.770],
    [600, 0.33724, 0.36051, -116.45]])
R, U, V, T = LINES.T
UNIT = np.stack([1 / np.sqrt(1 + T * T), T / np.sqrt(1 + T * T)], axis=1)  # slope unit vectors
D50 = (0.3457, 0.3585)


def xy_to_xyz(xy):
    x, y = (min(max(c, 1e-6), 0.999999) for c in xy)
    if x + y > 0.999999:
        x, y = np.array([x, y]) * (0.999999 / (x + y))
    return np.array([x / y, 1.0, (1 - x - y) / y])


def xyz_to_xy(v):
    s = v.sum()
    return (v[0] / s, v[1] / s) if s > 0 else D50


def temperature_tint(xy):
    x, y = xy
    u, v = 2 * x / (6 * y + 1.5 - x), 3 * y / (6 * y + 1.5 - x)
    # signed distances of (u, v) from every isotemperature line
    dist = (v - V) * UNIT[:, 0] - (u - U) * UNIT[:, 1]
    i = next((k for k in range(1, 31) if dist[k] <= 0), 30)
    prev = dist[i - 1] if i > 1 else 0.0
    d = -min(dist[i], 0.0)
    f = 0.0 if i == 1 else d / (prev + d)
    temp = 1e6 / (R[i - 1] * f + R[i] * (1 - f))
    prev_unit = UNIT[i - 1] if i > 1 else np.zeros(2)
    direction = UNIT[i] * (1 - f) + prev_unit * f
    direction /= np.linalg.norm(direction)
    offset = np.array([u - (U[i - 1] * f + U[i] * (1 - f)), v - (V[i - 1] * f + V[i] * (1 - f))])
    return temp, -3000 * offset.dot(direction)


def temperature_to_xy(temp, tint):
    r = 1e6 / temp
    i = next((k for k in range(30) if R[k + 1] > r), 29)
    f = (R[i + 1] - r) / (R[i + 1] - R[i])
    uv = np.array([U[i] * f + U[i + 1] * (1 - f), V[i] * f + V[i + 1] * (1 - f)])
    direction = UNIT[i] * f + UNIT[i + 1] * (1 - f)
    uv += direction / np.linalg.norm(direction) * (tint * (-1 / 3000))
    e = float(np.float32(uv[0] - 4 * uv[1] + 2))
    return 1.5 * uv[0] / e, uv[1] / e


BRADFORD = np.array([[0.8951, 0.2664, -0.1614], [-0.7502, 1.7135, 0.0367], [0.0389, -0.0685, 1.0296]])


def bradford(w1, w2):
    a = np.maximum(BRADFORD @ xy_to_xyz(w1), 0)
    b = np.maximum(BRADFORD @ xy_to_xyz(w2), 0)
    s = np.where(a > 0, np.clip(b / np.where(a > 0, a, 1), 0.1, 10), 10)
    return np.linalg.inv(BRADFORD) @ np.diag(s) @ BRADFORD


def working_space(m):
    m = np.array(m).reshape(3, 3)
    to_pcs = np.diag(xy_to_xyz(D50) / m.sum(axis=1)) @ m
    return to_pcs, np.linalg.inv(to_pcs)


def pinv_left(a):
    return np.linalg.inv(a.T @ a) @ a.T if a.shape[0] != a.shape[1] else np.linalg.inv(a)


class Camera:
    def __init__(self, cm1, cm2, t1, t2, forward=None, calibration=None, analog=None):
        self.cm1, self.cm2, self.t1, self.t2 = cm1, cm2, t1, t2
        self.forward, self.calibration, self.analog = forward, calibration, analog

    def weight(self, white):
        t = temperature_tint(white)[0]
        if self.t1 >= t:
            return 1.0
        if t >= self.t2:
            return 0.0
        return (1 / t - 1 / self.t2) / (1 / self.t1 - 1 / self.t2)

    def blend(self, a, b, g):
        return a if g >= 1 else b if g <= 0 else g * a + (1 - g) * b

    def xyz_to_camera(self, white):
        return self.blend(self.cm1, self.cm2, self.weight(white))

    def neutral_to_xy(self, neutral):
        last = D50
        for p in range(30):
            nxt = xyz_to_xy(pinv_left(self.xyz_to_camera(last)) @ np.array(neutral))
            if float(np.float32(abs(np.float32(nxt[0] - last[0])) + abs(np.float32(nxt[1] - last[1])))) < 1e-7:
                return nxt
            if p == 29:
                nxt = ((last[0] + nxt[0]) / 2, (last[1] + nxt[1]) / 2)
            last = nxt
        return last

    def set_white(self, white):
        m = self.xyz_to_camera(white)
        cw = m @ xy_to_xyz(white)
        cw = np.clip(cw / cw.max(), 0.001, 1.0)
        balance = 1 / cw
        if self.forward is not None:
            g = self.weight(white)
            forward = self.blend(self.forward[0], self.forward[1], g)
            calibration = self.blend(self.calibration[0], self.calibration[1], g)
            inverse = np.linalg.inv(self.analog @ calibration)
            d = np.diag(inverse @ np.ones(len(cw)))
            to_pcs = forward @ np.linalg.inv(d) @ inverse
        else:
            p = m @ bradford(D50, white)
            p = p / (p @ xy_to_xyz(D50)).max()
            to_pcs = pinv_left(p) @ np.diag(cw)
        return balance, to_pcs


def flat(m):
    return [float(v) for v in np.asarray(m).ravel()]


def main():
    out = {}
    for name, xy in [("d50", (0.3457, 0.3585)), ("d65", (0.3127, 0.3290)), ("a", (0.4476, 0.4074)),
                     ("default", (0.3324, 0.3474)), ("blue", (0.2, 0.2)), ("red", (0.65, 0.33)),
                     ("green", (0.31, 0.36)), ("magenta", (0.30, 0.29))]:
        t, tint = temperature_tint(xy)
        out["temp_" + name] = [float(t), float(tint)]
        out["xy_of_temp_" + name] = [float(c) for c in temperature_to_xy(t, tint)]
    for t, tint in [(2000, 0), (3200, 5), (5500, -12), (7500, 20), (12000, 3)]:
        out["xy_%d_%d" % (t, tint)] = [float(c) for c in temperature_to_xy(t, tint)]
    out["bradford_d50_d65"] = flat(bradford(D50, (0.3127, 0.3290)))
    out["bradford_a_d50"] = flat(bradford((0.4476, 0.4074), D50))
    prophoto = working_space([0.7977, 0.1352, 0.0313, 0.2880, 0.7119, 0.0001, 0.0, 0.0, 0.8249])
    srgb = working_space([0.4361, 0.3851, 0.1431, 0.2225, 0.7169, 0.0606, 0.0139, 0.0971, 0.7141])
    out["prophoto_to"], out["prophoto_from"] = flat(prophoto[0]), flat(prophoto[1])
    out["srgb_to"], out["srgb_from"] = flat(srgb[0]), flat(srgb[1])
    out["pcs_xyz"] = flat(xy_to_xyz(D50))
    # A camera with two matrices (illuminants A and D65).
    cm1 = np.array([[0.8924, -0.1041, -0.0970], [-0.4451, 1.2175, 0.2456], [-0.0782, 0.1840, 0.6545]])
    cm2 = np.array([[0.6722, -0.0635, -0.0963], [-0.4287, 1.2460, 0.2028], [-0.0908, 0.2162, 0.5668]])
    cam = Camera(cm1, cm2, 2856.0, 6504.0)
    out["weight_4000"] = cam.weight(temperature_to_xy(4000, 0))
    for name, neutral in [("daylight", [0.47, 1.0, 0.65]), ("tungsten", [0.80, 1.0, 0.35]),
                          ("shade", [0.40, 1.0, 0.78])]:
        white = cam.neutral_to_xy(neutral)
        balance, to_pcs = cam.set_white(white)
        out["neutral_" + name] = [float(c) for c in white]
        out["balance_" + name] = flat(balance)
        out["topcs_" + name] = flat(to_pcs)
    fw1 = np.array([[0.7978, 0.1352, 0.0313], [0.2880, 0.7119, 0.0001], [0.0, 0.0, 0.8249]])
    fw2 = np.array([[0.6500, 0.2500, 0.0650], [0.2600, 0.7300, 0.0100], [0.0100, 0.0600, 0.7550]])
    cal = np.eye(3)
    analog = np.diag([1.0, 1.0, 1.02])
    camf = Camera(cm1, cm2, 2856.0, 6504.0, (fw1, fw2), (cal, np.diag([1.01, 1.0, 0.99])), analog)
    white = camf.neutral_to_xy([0.5, 1.0, 0.6])
    balance, to_pcs = camf.set_white(white)
    out["forward_neutral"] = [float(c) for c in white]
    out["forward_balance"] = flat(balance)
    out["forward_topcs"] = flat(to_pcs)
    json.dump(out, sys.stdout)


main()
