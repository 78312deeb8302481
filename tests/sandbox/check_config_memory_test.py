#!/usr/bin/env python3
"""check-config's memory on the largest files the plugin reads, whatever they hold.

The plugin reads no file over 64 KiB; explaining one must cost check-config a small multiple of
that, not a multiple of the keys in it. Each file of the largest size (many keys, a setting
given again and again, "General" given again and again, slips the suggestion reads through, one
long text, nesting past the plugin's bound) is checked under a limit of what a file of four
settings needs and BOUND KiB more: the verdict must be the one given without a limit.

LIMIT says how, and BOUND how much:
- "address-space:BOUND": an address-space limit (RLIMIT_AS). What the small file needs is found by
  halving, so the figure holds for whatever the build links.
- "resident:BOUND": the peak resident set (the kernel's own high-water mark), for AddressSanitizer,
  whose shadow takes more address space than any limit lets through and which has no limit of
  its own on the whole heap; its quarantines are turned off, or freed memory would count as
  held, and so are the keeping of each allocation's stack and the heap frames that catch a
  stack's use after return (the suite's ASan stage turns those on; they grow with the parse's
  depth, not with what check-config keeps).
- "none": the verdicts only, for ThreadSanitizer and wine, which take more address space too and
  whose resident set is not the program's alone.

Under every address-space limit from what the small file needs up to that, in steps, each file
gets its verdict or exit 1 with what stopped the check (memory), never an abort.

Usage: check_config_memory_test.py FOLDER LIMIT [EMULATOR...] SANDBOX
"""
import os
import resource
import shutil
import subprocess
import sys

LARGEST = 64 * 1024
SETTINGS = ['"RequireGroupToImprint": false', '"AllowedGroup": ""',
            '"AllowAdultImprinting": false', '"ImprintCommand": "/imprint"']
WORDS = "RequireGroupToImprint: no, AllowedGroup: x, AllowAdultImprinting: no, " \
        "ImprintCommand: /imprint"


def filled(start, member, end, between=", "):
    """START, then members made by MEMBER(i), then END: as many as fit in the largest file."""
    members, size, i = [], len(start) + len(end), 0
    while size + len(member(i)) + len(between) <= LARGEST:
        members.append(member(i) + between)
        size += len(members[-1])
        i += 1
    return start + "".join(members) + end


def files():
    """(name, text, whether the plugin starts with it), each one as large as the plugin reads."""
    settings = ", ".join(SETTINGS)
    text = "a" * (LARGEST - 200)
    return [
        ("keys_in_general", filled('{"General": {', lambda i: f'"k{i}": 0', settings + "}}"), True),
        ("keys_and_a_setting_missing",
         filled('{"General": {', lambda i: f'"k{i}": 0', ", ".join(SETTINGS[:3]) + "}}"), False),
        ("keys_beside_general", filled("{", lambda i: f'"k{i}": 0',
                                       '"General": {' + settings + "}}"), True),
        ("a_setting_again_and_again",
         filled('{"General": {', lambda i: '"ImprintCommand": "/x"', settings + "}}"), True),
        ("general_again_and_again",
         filled("{", lambda i: '"General": {}', '"General": {' + settings + "}}"), True),
        ("slips_read_through", filled("{General: {", lambda i: f"k{i}: yes", WORDS + "}}"), False),
        ("one_long_text",
         '{"General": {' + ", ".join(SETTINGS[:3]) + f', "ImprintCommand": "/{text}"}}}}', True),
        ("one_long_text_unclosed",
         '{"General": {' + ", ".join(SETTINGS[:3]) + f', "ImprintCommand": "/{text}"}}', False),
        ("nesting_past_the_bound", '{"General": ' + "[" * (LARGEST - 20), False),
    ]


def run(command, limit_kib=None, environment=None):
    """(exit, output, peak resident KiB) of the command, under an address-space limit if given."""
    def limited():
        if limit_kib is not None:
            resource.setrlimit(resource.RLIMIT_AS, (limit_kib * 1024, limit_kib * 1024))
    child = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, preexec_fn=limited, env=environment)
    output = child.stdout.read()
    child.stdout.close()
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    return child.returncode, output, usage.ru_maxrss


def smallest_limit(command, verdict):
    """The smallest address-space limit in KiB under which the command gives `verdict`."""
    low, high = 1024, 1024 * 1024
    if run(command, high)[:2] != verdict:
        sys.exit(f"{command}: no verdict even under {high} KiB")
    while high - low > 16:
        middle = (low + high) // 2
        low, high = (low, middle) if run(command, middle)[:2] == verdict else (middle, high)
    return high


# What check-config says when the memory runs out in the middle of a check.
COULD_NOT_FINISH = b"the check could not finish: std::bad_alloc"
STEP_KIB = 32


def ends_well(command, verdict, low, high):
    """The limits from LOW to HIGH KiB under which the command ends otherwise than with its
    verdict or with exit 1 and what stopped it."""
    wrong = []
    for limit in range(low, high, STEP_KIB):
        got = run(command, limit)
        if got[:2] != verdict and not (got[0] == 1 and COULD_NOT_FINISH in got[1]):
            wrong.append(f"under {limit} KiB exit {got[0]}: {got[1][-300:].decode(errors='replace')}")
    return wrong


def main():
    folder, (limit, _, bound), sandbox = sys.argv[1], sys.argv[2].partition(":"), sys.argv[3:]
    bound_kib = int(bound or 0)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    environment = dict(os.environ)
    if limit == "resident":
        environment["ASAN_OPTIONS"] = ":".join(
            filter(None, [environment.get("ASAN_OPTIONS"), "quarantine_size_mb=0",
                          "thread_local_quarantine_size_kb=0", "malloc_context_size=0",
                          "detect_stack_use_after_return=0"]))
    small = os.path.join(folder, "four_settings.json")
    with open(small, "w", encoding="utf-8") as out:
        out.write('{"General": {' + ", ".join(SETTINGS) + "}}")
    check = sandbox + ["check-config"]
    small_run = run(check + [small], environment=environment)
    if limit == "address-space":
        smallest = smallest_limit(check + [small], small_run[:2])
        allowed = smallest + bound_kib
    else:
        allowed = small_run[2] + bound_kib
    print(f"a file of four settings: {allowed - bound_kib} KiB; allowed: {allowed} KiB")
    failed = False
    for name, text, starts in files():
        path = os.path.join(folder, name + ".json")
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)
        assert os.path.getsize(path) <= LARGEST, name
        unlimited = run(check + [path], environment=environment)
        if unlimited[0] != (0 if starts else 1):
            print(f"{name}: exit {unlimited[0]}:\n{unlimited[1][:2000].decode(errors='replace')}")
            failed = True
            continue
        if limit == "address-space":
            got = run(check + [path], allowed)
            if got[:2] != unlimited[:2]:
                print(f"{name}: under {allowed} KiB exit {got[0]}, not the verdict:\n"
                      f"{got[1][:2000].decode(errors='replace')}")
                failed = True
            for wrong in ends_well(check + [path], unlimited[:2], smallest, allowed):
                print(f"{name}: {wrong}")
                failed = True
        elif limit == "none":
            continue
        elif unlimited[2] > allowed:
            print(f"{name}: a peak resident set of {unlimited[2]} KiB, over {allowed} KiB")
            failed = True
        else:
            print(f"{name}: a peak resident set of {unlimited[2]} KiB")
    shutil.rmtree(folder, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
