# Writes the tiny transducer of make-tiny-transducer.py into the folder given as argument, with an
# encoder that also carries the weight of the Parakeet TDT 0.6B v3 int8 export: 26 blocks of
# dynamically quantised int8 matrix products of a conformer's sizes (d_model 1024, feed-forward
# 4096), about 655 MB. The blocks are loaded, prepared and run on every recording like the real
# encoder's, but add nothing to its output, so the model still answers as the tiny one does.
# What it is for: timing a load and a recognition of a model of the real size where the real model
# cannot be downloaded (no speech is recognised). Run with /usr/bin/python3 (Debian's
# python3-onnx, python3-numpy); it needs about 2 GB of memory and 700 MB of disk.
import os, subprocess, sys
import numpy as np, onnx
from onnx import helper as h, TensorProto as TP, numpy_helper as nh

out = sys.argv[1] if len(sys.argv) > 1 else "."
os.makedirs(out, exist_ok=True)
here = os.path.dirname(os.path.abspath(__file__))
subprocess.run([sys.executable, os.path.join(here, "make-tiny-transducer.py"), out], check=True)

MODEL, FF, BLOCKS = 1024, 4096, 26
# One block's matrix products, as (rows, columns): feed-forward, attention, convolution, feed-forward.
SHAPES = [(MODEL, FF), (FF, MODEL)] + [(MODEL, MODEL)] * 4 + [(MODEL, 2 * MODEL), (2 * MODEL, MODEL)] + \
         [(MODEL, FF), (FF, MODEL)]

path = os.path.join(out, "encoder.int8.onnx")
model = onnx.load(path)
graph = model.graph
rng = np.random.default_rng(3)
nodes, inits = [], []
inits.append(nh.from_array(rng.standard_normal((128, MODEL)).astype(np.float32) / 128, "big_in"))
nodes.append(h.make_node("MatMul", ["subT", "big_in"], ["big_h0"]))
current, n = "big_h0", 0
for block in range(BLOCKS):
    for rows, cols in SHAPES:
        p = f"big_{n}_"
        inits += [nh.from_array(rng.integers(-127, 128, (rows, cols), dtype=np.int8), p + "w"),
                  nh.from_array(np.array(0, np.int8), p + "wz"),
                  nh.from_array(np.array(1.0 / (127 * np.sqrt(rows)), np.float32), p + "ws")]
        nodes += [h.make_node("DynamicQuantizeLinear", [current], [p + "q", p + "qs", p + "qz"]),
                  h.make_node("MatMulInteger", [p + "q", p + "w", p + "qz", p + "wz"], [p + "i"]),
                  h.make_node("Cast", [p + "i"], [p + "f"], to=TP.FLOAT),
                  h.make_node("Mul", [p + "f", p + "qs"], [p + "m"]),
                  h.make_node("Mul", [p + "m", p + "ws"], [p + "s"]),
                  h.make_node("Tanh", [p + "s"], [p + "t"])]
        current, n = p + "t", n + 1
# The blocks' result, weighed by zero, joins the tiny encoder's projection.
inits.append(nh.from_array(np.zeros((MODEL, 4), np.float32), "big_out"))
nodes += [h.make_node("MatMul", [current, "big_out"], ["big_z"]),
          h.make_node("Add", ["projb", "big_z"], ["big_projb"])]
for node in graph.node:
    if node.op_type == "Transpose" and node.input[0] == "projb":
        node.input[0] = "big_projb"
graph.node.extend(nodes)
graph.initializer.extend(inits)
onnx.save(model, path)
print("encoder of", os.path.getsize(path), "bytes written to", out)
