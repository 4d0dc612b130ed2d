#!/usr/bin/env python3
"""Drives `idle session --json` as a co-process, one step at a time, and checks each outcome.

    python3 examples/session_client.py [IDLE [SCENARIO]]

IDLE is the idle program (default: $IDLE, else `idle` on the PATH); SCENARIO the scenario file
the session runs against (default: scenario.json beside this file). Each step goes in as a JSON
array of words; the session answers with one JSON object a line, after the captions the step
gave as it went. A later step uses what an earlier one gave: the window handles found, the count
of mails. Only the standard library is used. The exit status is 0 when every step came out as
expected, else 1 with a line that says which did not.
"""

import json
import os
import subprocess
import sys


class Session:
    """One `idle session --json`, its client alive from the first step to the last."""

    def __init__(self, program, *options):
        self.process = subprocess.Popen(
            [program, "session", "--json", *options],
            stdin=subprocess.PIPE,
            stdout=subprocess.PIPE,
            text=True,
            encoding="utf-8",
        )

    def step(self, *words):
        """Runs one step; gives its object, with the captions that came before it."""
        self.process.stdin.write(json.dumps(list(words)) + "\n")
        self.process.stdin.flush()
        captions = []
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError("the session ended before its answer to %r" % (words,))
            answer = json.loads(line)
            if "caption" in answer:
                captions.append(answer["caption"])
                continue
            answer["captions"] = captions
            return answer

    def close(self):
        """Ends the session's input; gives its exit status, the gravest of its steps."""
        self.process.stdin.close()
        return self.process.wait()


def expect(answer, outcome="done"):
    """The step's result, once its outcome is the one expected."""
    shown = " ".join([answer.get("operation", "?")] + answer.get("arguments", []))
    if answer["outcome"] != outcome:
        raise AssertionError("%s: %s, not %s (%s)" % (shown, answer["outcome"], outcome,
                                                      answer.get("message", "")))
    print("%-40s %-9s %s" % (shown[:40], answer["outcome"], json.dumps(answer["result"])[:60]))
    return answer["result"]


def check(holds, what):
    if not holds:
        raise AssertionError(what)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    program = sys.argv[1] if len(sys.argv) > 1 else os.environ.get("IDLE", "idle")
    scenario = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "scenario.json")
    session = Session(program, "--scenario", scenario)
    try:
        me = expect(session.step("GetUserScreenName"))

        # Join a room, see that it is the one open, and say a line there.
        expect(session.step("EnterRoom2", "Book Club"))
        expect(session.step("WaitForRoom", "Book Club"))
        room = expect(session.step("FindChatRoom"))
        check(expect(session.step("GetWindowCaption", room)) == "Book Club", "the room open")
        expect(session.step("ChatSend", "Evening from Python!"))

        # Read the people: the user is among them.
        people = expect(session.step("ListRoomPeople", "true"))
        check(me in people, "%s among the people %s" % (me, people))

        # Open the mailbox with the toolbar's first icon, found by its place.
        frame = expect(session.step("WaitForWindow", "0", "AOL Frame25", ""))
        bar = expect(session.step("NthChild", frame, "AOL Toolbar", "1"))
        tools = expect(session.step("NthChild", bar, "_AOL_Toolbar", "1"))
        icon = expect(session.step("NthChild", tools, "_AOL_Icon", "1"))
        expect(session.step("ClickIcon", icon))
        check(expect(session.step("FindMailbox")) != "0x00000000", "the mailbox open")

        # Clean it: the duplicate scan says where it is as it goes.
        before = expect(session.step("CountMailPage1"))
        scan = session.step("RemoveDuplicateMail", "true")
        expect(scan)
        check(len(scan["captions"]) > 0, "the scan's captions")
        after = expect(session.step("CountMailPage1"))
        check(after == before - 1, "one mail fewer: %d, then %d" % (before, after))

        # A room that never opens runs out at the bound, and says what it waited for.
        expect(session.step("limit", "1"))
        late = session.step("WaitForRoom", "Nowhere")
        expect(late, "ran out")
        check("Nowhere" in late["message"], "the message names the room: " + late["message"])

        # A step that cannot be read is an error, and the session goes on.
        expect(session.step("NoSuchOperation"), "error")

        # The record holds the line said.
        events = expect(session.step("record"))
        said = [e for e in events if e["kind"] == "chat" and e.get("who") == me]
        check([e["text"] for e in said] == ["Evening from Python!"], "the line said: %s" % said)
    except (AssertionError, RuntimeError) as problem:
        print("session_client: %s" % problem, file=sys.stderr)
        session.close()
        return 1
    status = session.close()
    if status != 2:
        print("session_client: the session's status is %d, not 2 (an error, the gravest)" % status,
              file=sys.stderr)
        return 1
    print("every step came out as expected; the session's status: %d" % status)
    return 0


if __name__ == "__main__":
    sys.exit(main())
