#!/usr/bin/env python3
"""clang-tidy over the given sources, skipping every source whose exact input passed before.

A source's input is what clang-tidy sees: its preprocessed text (every header it includes,
with the checkout's own path taken out, so clones in other places share results), its
compile flags, .clang-tidy and clang-tidy's version. A pass is kept as an empty file named by
the hash of that input in the user's cache folder; a finding is never kept, so a source with
one is checked again on every run until it is clean.

usage: tidy-cached.py [--no-cache] BUILD_DIR SOURCE...
"""

import concurrent.futures
import hashlib
import json
import os
import pathlib
import shlex
import subprocess
import sys
import time

KEEP_DAYS = 30


def compile_commands(build_dir):
    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        entries = json.load(f)
    commands = {}
    for entry in entries:
        arguments = entry.get("arguments") or shlex.split(entry["command"])
        commands[os.path.realpath(os.path.join(entry["directory"], entry["file"]))] = (
            entry["directory"],
            arguments,
        )
    return commands


def preprocess_arguments(arguments):
    """The compile command turned into one that writes the preprocessed text to stdout."""
    result = []
    skip = False
    for argument in arguments:
        if skip:
            skip = False
            continue
        if argument in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if argument in ("-c", "-MD", "-MMD"):
            continue
        result.append(argument)
    return result + ["-E"]


def input_key(source, directory, arguments, root, config):
    run = subprocess.run(
        preprocess_arguments(arguments), cwd=directory, capture_output=True, check=False
    )
    if run.returncode != 0:
        return None  # clang-tidy will say what is wrong
    digest = hashlib.sha256(config)
    root_bytes = root.encode()
    digest.update(" ".join(arguments).replace(root, "").encode())
    digest.update(source[len(root) :].encode())
    digest.update(run.stdout.replace(root_bytes, b""))
    return digest.hexdigest()


def run_tidy(build_dir, source, passed_file):
    """Runs clang-tidy on one source; a pass is kept at once, so that a run stopped half way
    (or one beside it) keeps what it found clean."""
    run = subprocess.run(
        ["clang-tidy", "-p", build_dir, "--quiet", source],
        capture_output=True,
        text=True,
        check=False,
    )
    passed = run.returncode == 0
    if passed and passed_file is not None:
        passed_file.touch()
    return passed, run.stdout + run.stderr


def prune(cache):
    limit = time.time() - KEEP_DAYS * 86400
    for entry in cache.iterdir():
        try:
            if entry.stat().st_mtime < limit:
                entry.unlink()
        except OSError:
            pass


def main(argv):
    use_cache = True
    if argv and argv[0] == "--no-cache":
        use_cache = False
        argv = argv[1:]
    if len(argv) < 1:
        print(__doc__, file=sys.stderr)
        return 2
    build_dir, sources = os.path.abspath(argv[0]), [os.path.realpath(s) for s in argv[1:]]
    root = os.path.realpath(os.getcwd()) + "/"
    version = subprocess.run(
        ["clang-tidy", "--version"], capture_output=True, text=True, check=True
    ).stdout
    config = pathlib.Path(".clang-tidy").read_bytes() + version.encode()
    commands = compile_commands(build_dir)
    cache = pathlib.Path(os.environ.get("XDG_CACHE_HOME", pathlib.Path.home() / ".cache"))
    cache = cache / "scopra" / "tidy-passed"
    cache.mkdir(parents=True, exist_ok=True)

    missing = [s for s in sources if s not in commands]
    for source in missing:
        print(f"lint: {source[len(root):]} is in no compile command of {build_dir}", file=sys.stderr)
    sources = [s for s in sources if s in commands]

    workers = os.cpu_count() or 2
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        keys = dict(
            zip(
                sources,
                pool.map(lambda s: input_key(s, *commands[s], root, config), sources),
            )
        )
        to_check = [
            s for s in sources if not (use_cache and keys[s] and (cache / keys[s]).exists())
        ]
        for s in sources:
            if s not in to_check:
                os.utime(cache / keys[s])
        results = dict(
            zip(
                to_check,
                pool.map(
                    lambda s: run_tidy(build_dir, s, cache / keys[s] if keys[s] else None),
                    to_check,
                ),
            )
        )

    failed = 0
    for passed, output in results.values():
        if not passed:
            failed += 1
            sys.stderr.write(output)
    prune(cache)
    print(
        f"lint: clang-tidy checked {len(to_check)} of {len(sources)} sources"
        f" (the others passed before as they are now)"
    )
    return 1 if failed or missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
