#!/usr/bin/env python3
"""Checks a server package's PluginInfo.json as the host's plugin manager reads it (a file that
is not JSON makes it refuse the plugin): strict JSON, an object of exactly FullName and
Description, texts, and Version, a number that is the project's major and minor version. Neither
Dependencies (the permissions plugin is optional) nor MinApiVersion.

  check_plugin_info.py FILE PROJECT_VERSION
"""
import json
import sys

EXPECTED = {"FullName": "text", "Description": "text", "Version": "number"}


class Number(str):
    """A number as the file writes it."""


def refuse_constant(name):
    raise ValueError(f"{name} is not JSON")


def kind(value):
    if isinstance(value, Number):
        return "number"
    return "text" if isinstance(value, str) else type(value).__name__


def problems(path, project_version):
    with open(path, encoding="utf-8") as file:
        text = file.read()
    try:
        members = json.loads(text, object_pairs_hook=list, parse_int=Number, parse_float=Number,
                             parse_constant=refuse_constant)
    except ValueError as error:
        return [f"not valid JSON: {error}"]
    if not isinstance(members, list):
        return ["not a JSON object"]
    found = {key: kind(value) for key, value in members}
    wrong = []
    if len(found) != len(members) or found != EXPECTED:
        wrong.append(f"holds {found} (a key given twice counts once), and should hold {EXPECTED}"
                     ", nothing else")
    version = ".".join(project_version.split(".")[:2])
    if dict(members).get("Version") != version:
        wrong.append(f"gives the Version {dict(members).get('Version')}, and should give {version}")
    return wrong


def main():
    path, project_version = sys.argv[1:]
    wrong = problems(path, project_version)
    for problem in wrong:
        print(f"{path}: {problem}")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
