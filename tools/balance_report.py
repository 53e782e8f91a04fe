#!/usr/bin/env python3
"""Draws the balance report: reads FOLDER/results.jsonl and FOLDER/run.json (written by
`archer-keep balance`), writes the pictures, summary.json (the headline figures) and index.html."""
import html
import json
import math
import os
import sys
from collections import defaultdict

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

TOTAL_STAGES = 69
START_COINS = 500


def load(folder):
    with open(os.path.join(folder, "run.json"), encoding="utf-8") as f:
        run = json.load(f)
    rows = []
    with open(os.path.join(folder, "results.jsonl"), encoding="utf-8") as f:
        for line in f:
            if line.strip():
                rows.append(json.loads(line))
    return run, rows


def grid_tables(run, rows):
    """Per profile (sorted by price): win rate and mean tower hit points left per stage."""
    first, last = run["stages"]
    stages = list(range(first, last + 1))
    profiles = {}
    cells = defaultdict(list)
    for r in rows:
        if r["kind"] != "grid":
            continue
        profiles[r["profile"]] = r.get("price", 0)
        cells[(r["profile"], r["stage"])].append(r)
    order = sorted(profiles, key=lambda p: (profiles[p], p))
    seeds = run["seeds"]
    win, hp = [], []
    for p in order:
        wrow, hrow = [], []
        for s in stages:
            played = cells.get((p, s), [])
            wins = [r for r in played if r["win"]]
            # Stages a profile gave up on (too many losses before) count as lost.
            wrow.append(len(wins) / seeds)
            hrow.append(
                sum(max(0.0, r["tower_hp"]) / max(1e-9, r["tower_hp_max"]) for r in wins) / len(wins)
                if wins
                else math.nan
            )
        win.append(wrow)
        hp.append(hrow)
    return stages, order, profiles, win, hp


def economy_runs(rows):
    runs = defaultdict(list)
    for r in rows:
        if r["kind"] == "economy":
            runs[(r["rule"], r["seed"])].append(r)
    for battles in runs.values():
        battles.sort(key=lambda r: r["battle"])
    return runs


def heat(ax, data, stages, order, prices, title, cmap, label):
    im = ax.imshow(data, aspect="auto", cmap=cmap, vmin=0, vmax=1, interpolation="nearest",
                   extent=(stages[0] - 0.5, stages[-1] + 0.5, len(order) - 0.5, -0.5))
    ax.set_yticks(range(len(order)))
    ax.set_yticklabels([f"{p}  ({prices[p]:,})" for p in order], fontsize=7)
    ax.set_xlabel("stage")
    ax.set_ylabel("profile: arrow/archers/skills (price)")
    ax.set_title(title)
    plt.colorbar(im, ax=ax, label=label)


def longest_streak(battles):
    best, stage, count, at = 0, 0, 0, 0
    for r in battles:
        if r["win"]:
            count = 0
            continue
        count = count + 1 if r["stage"] == at else 1
        at = r["stage"]
        if count > best:
            best, stage = count, at
    return best, stage


def summary(run, rows, stages, order, win, runs):
    grid = [r for r in rows if r["kind"] == "grid"]
    won = [r for r in grid if r["win"]]
    untouched = [r for r in won if r["tower_hp"] >= r["tower_hp_max"]]
    drops = []
    for wrow in win:
        full = [i for i, w in enumerate(wrow) if w >= 0.9]
        if not full:
            continue
        last_full = full[-1]
        zero = [i for i, w in enumerate(wrow) if i > last_full and w <= 0.1]
        if zero:
            drops.append(zero[0] - last_full)
    out = {
        "grid": {
            "battles": len(grid),
            "win_rate": round(len(won) / len(grid), 3) if grid else None,
            "won_with_tower_untouched": round(len(untouched) / len(won), 3) if won else None,
            "stages_from_sure_win_to_sure_loss": round(sum(drops) / len(drops), 2) if drops else None,
        },
        "economy": [],
    }
    for (rule, seed), battles in sorted(runs.items()):
        last = battles[-1]
        streak, at = longest_streak(battles)
        earned = last["earned_so_far"] + START_COINS
        beaten = max([r["stage"] for r in battles if r["win"]], default=0)
        per_stage = defaultdict(int)
        for r in battles:
            per_stage[r["stage"]] += 1
        walls = sorted(((n, s) for s, n in per_stage.items() if n > 2), reverse=True)[:5]
        out["economy"].append({
            "rule": rule,
            "seed": seed,
            "battles": len(battles),
            "stages_beaten": beaten,
            "finished": beaten >= TOTAL_STAGES,
            "longest_losing_streak": streak,
            "streak_stage": at,
            "coins_earned": earned,
            "coins_unspent": last["coins"],
            "unspent_share": round(last["coins"] / earned, 3) if earned else None,
            "owned_price": last["owned_price"],
            "walls": [{"stage": s, "battles": n} for n, s in walls],
        })
    return out


def draw(folder, run, rows):
    stages, order, prices, win, hp = grid_tables(run, rows)
    runs = economy_runs(rows)
    pictures = []

    def save(fig, name, caption):
        fig.tight_layout()
        fig.savefig(os.path.join(folder, name), dpi=90)
        plt.close(fig)
        pictures.append((name, caption))

    if order:
        height = 1.5 + 0.28 * len(order)
        fig, ax = plt.subplots(figsize=(12, height))
        heat(ax, win, stages, order, prices, f"Win rate ({run['bot']} bot, {run['seeds']} seeds)",
             "RdYlGn", "win rate")
        save(fig, "win_rate.png", "Win rate by profile (sorted by price) and stage. Stages after "
             f"{run['give_up']} losses in a row are not played and count as lost.")
        fig, ax = plt.subplots(figsize=(12, height))
        heat(ax, hp, stages, order, prices, "Tower hit points left in won battles", "viridis",
             "share of the tower's hit points")
        save(fig, "tower_hp.png", "Tower hit points left (share of the full tower) in won battles; "
             "blank where the profile never won.")

    fig, ax = plt.subplots(figsize=(12, 4.5))
    if order:
        cheapest = []
        for i, s in enumerate(stages):
            winners = [prices[p] for j, p in enumerate(order) if win[j][i] >= 0.5]
            cheapest.append(min(winners) if winners else math.nan)
        ax.step(stages, cheapest, where="mid", color="black", label="cheapest profile winning half")
    for (rule, seed), battles in sorted(runs.items()):
        at_stage = {}
        for r in battles:
            at_stage.setdefault(r["stage"], r["earned_so_far"] - r["coins_earned"] + START_COINS)
        xs = sorted(at_stage)
        ax.plot(xs, [at_stage[x] for x in xs], label=f"coins earned before the stage ({rule}, seed {seed})")
        owned = {}
        for r in battles:
            owned[r["stage"]] = r["owned_price"]
        ax.plot(sorted(owned), [owned[x] for x in sorted(owned)], linestyle=":",
                label=f"upgrades owned ({rule}, seed {seed})")
    ax.set_xlabel("stage")
    ax.set_ylabel("coins")
    ax.set_title("The cheapest winning profile against the coins earned so far")
    ax.legend(fontsize=7)
    save(fig, "cheapest_vs_earned.png", "The price of the cheapest profile that wins a stage half "
         "the time, against what the economy runs had earned (and owned) when they reached it.")

    if runs:
        fig, ax = plt.subplots(figsize=(12, 4))
        width = 0.8 / len(runs)
        for k, ((rule, seed), battles) in enumerate(sorted(runs.items())):
            per_stage = defaultdict(int)
            for r in battles:
                per_stage[r["stage"]] += 1
            xs = sorted(per_stage)
            ax.bar([x - 0.4 + width * (k + 0.5) for x in xs], [per_stage[x] for x in xs], width,
                   label=f"{rule}, seed {seed}")
        ax.set_xlabel("stage")
        ax.set_ylabel("battles")
        ax.set_title("Battles needed per stage in the economy runs")
        ax.legend(fontsize=7)
        save(fig, "battles_per_stage.png", "Battles each economy run needed to beat each stage "
             "(1 is a first-try win).")

        fig, ax = plt.subplots(figsize=(12, 4.5))
        for (rule, seed), battles in sorted(runs.items()):
            xs = [r["battle"] for r in battles]
            line, = ax.plot(xs, [r["coins"] for r in battles], label=f"coins held ({rule}, seed {seed})")
            ax.plot(xs, [r["earned_so_far"] + START_COINS for r in battles], linestyle="--",
                    color=line.get_color(), label=f"coins earned ({rule}, seed {seed})")
        ax.set_xlabel("battle")
        ax.set_ylabel("coins")
        ax.set_title("Coins over time in the economy runs")
        ax.legend(fontsize=7)
        save(fig, "coins.png", "Coins held after each battle's purchases, and all coins earned "
             "(with the starting 500).")

    figures = summary(run, rows, stages, order, win, runs)
    with open(os.path.join(folder, "summary.json"), "w", encoding="utf-8") as f:
        json.dump(figures, f, indent=2)
    write_page(folder, run, figures, pictures)


def write_page(folder, run, figures, pictures):
    e = html.escape
    g = figures["grid"]
    parts = [
        "<!doctype html><html lang='en'><head><meta charset='utf-8'><title>Archer Keep balance</title>",
        "<style>body{font-family:sans-serif;margin:2em;color:#222;max-width:1200px}"
        "table{border-collapse:collapse;margin:1em 0}td,th{border:1px solid #bbb;padding:4px 8px;"
        "text-align:right}th{background:#eee}img{max-width:100%;border:1px solid #ddd}"
        "figcaption{color:#555;margin:.3em 0 2em}</style></head><body>",
        "<h1>Archer Keep balance report</h1>",
        f"<p>{e(str(run['battles']))} battles with the {e(run['bot'])} bot, grid {e(run['grid'])}, "
        f"stages {run['stages'][0]}-{run['stages'][1]}, {run['seeds']} seed(s), speed {run['speed']}x, "
        f"in {run['wall_seconds']:.0f} s.</p>",
        "<h2>Headline figures</h2><table><tr><th>grid battles</th><th>win rate</th>"
        "<th>wins with the tower untouched</th><th>stages from a sure win to a sure loss</th></tr>",
        f"<tr><td>{g['battles']}</td><td>{g['win_rate']}</td><td>{g['won_with_tower_untouched']}</td>"
        f"<td>{g['stages_from_sure_win_to_sure_loss']}</td></tr></table>",
    ]
    if figures["economy"]:
        parts.append("<table><tr><th>rule</th><th>seed</th><th>battles</th><th>stages beaten</th>"
                     "<th>longest losing streak</th><th>coins earned</th><th>unspent at the end</th>"
                     "<th>unspent share</th><th>upgrades owned</th><th>stages needing 3+ battles</th></tr>")
        for r in figures["economy"]:
            walls = ", ".join(f"{w['stage']} ({w['battles']})" for w in r["walls"]) or "none"
            parts.append(
                f"<tr><td>{e(r['rule'])}</td><td>{r['seed']}</td><td>{r['battles']}</td>"
                f"<td>{r['stages_beaten']}</td><td>{r['longest_losing_streak']} at stage {r['streak_stage']}</td>"
                f"<td>{r['coins_earned']:,}</td><td>{r['coins_unspent']:,}</td><td>{r['unspent_share']}</td>"
                f"<td>{r['owned_price']:,}</td><td>{e(walls)}</td></tr>")
        parts.append("</table>")
    for name, caption in pictures:
        parts.append(f"<figure><img src='{e(name)}' alt='{e(caption)}'><figcaption>{e(caption)}"
                     "</figcaption></figure>")
    parts.append("<p>Raw results: <a href='results.jsonl'>results.jsonl</a>; figures: "
                 "<a href='summary.json'>summary.json</a>; settings: <a href='run.json'>run.json</a>.</p>")
    parts.append("</body></html>")
    with open(os.path.join(folder, "index.html"), "w", encoding="utf-8") as f:
        f.write("\n".join(parts))


def main():
    if len(sys.argv) != 2:
        print("usage: balance_report.py FOLDER", file=sys.stderr)
        return 2
    folder = sys.argv[1]
    run, rows = load(folder)
    draw(folder, run, rows)
    print(json.dumps(json.load(open(os.path.join(folder, "summary.json"), encoding="utf-8"))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
