// The picture of an instance: the 100 x 100 matrix as a grid, facilities by row and clients by
// column, each link coloured by its cost and no link left blank; the open facilities marked in
// the margin and each client's assigned link outlined.
const kCell = 10;
const kLeft = 44;
const kTop = 24;
const kCostColours = ['#fde725', '#5ec962', '#21918c', '#3b528b', '#440154'];
const kMark = '#e4002b';
const kInfinite = 50000;
const kSize = 100;

/// For each client (index j - 1) the open facility that serves it at least cost, 1-based; 0 where
/// none is linked.
export function assignmentOf(matrix, facilities) {
    const assignment = new Array(kSize).fill(0);
    for (let j = 0; j < kSize; ++j) {
        let best = kInfinite;
        for (const i of facilities) {
            const cost = matrix[(i - 1) * kSize + j];
            if (cost < best) {
                best = cost;
                assignment[j] = i;
            }
        }
    }
    return assignment;
}

export function drawInstance(canvas, matrix, facilities, assignment) {
    const c = canvas.getContext('2d');
    c.fillStyle = '#fff';
    c.fillRect(0, 0, canvas.width, canvas.height);
    const open = new Set(facilities);
    // Open rows get a light band, so that their blank cells read as part of the row too.
    c.fillStyle = '#fbe3e7';
    for (const i of open) c.fillRect(kLeft, kTop + (i - 1) * kCell, kSize * kCell, kCell);
    for (let i = 0; i < kSize; ++i) {
        for (let j = 0; j < kSize; ++j) {
            const cost = matrix[i * kSize + j];
            if (cost >= kInfinite) continue;
            c.fillStyle = kCostColours[cost] ?? '#000';
            c.fillRect(kLeft + j * kCell, kTop + i * kCell, kCell, kCell);
        }
    }
    c.strokeStyle = kMark;
    c.lineWidth = 2.5;
    assignment.forEach((i, j) => {
        if (i > 0) c.strokeRect(kLeft + j * kCell + 1.25, kTop + (i - 1) * kCell + 1.25, kCell - 2.5, kCell - 2.5);
    });
    c.fillStyle = kMark;
    for (const i of open) {
        const y = kTop + (i - 1) * kCell;
        c.beginPath();
        c.moveTo(kLeft - 12, y - 1);
        c.lineTo(kLeft - 2, y + kCell / 2);
        c.lineTo(kLeft - 12, y + kCell + 1);
        c.fill();
    }
    c.strokeStyle = '#888';
    c.lineWidth = 1;
    c.strokeRect(kLeft - 0.5, kTop - 0.5, kSize * kCell + 1, kSize * kCell + 1);
    c.fillStyle = '#000';
    c.font = '16px sans-serif';
    c.textAlign = 'center';
    c.textBaseline = 'bottom';
    for (let j = 10; j <= kSize; j += 10) c.fillText(String(j), kLeft + (j - 0.5) * kCell, kTop - 4);
    c.textAlign = 'right';
    c.textBaseline = 'middle';
    for (let i = 10; i <= kSize; i += 10) c.fillText(String(i), kLeft - 14, kTop + (i - 0.5) * kCell);
}

/// The picture's text alternative: what it shows of the optimum.
export function describeInstance(code, solution) {
    const what = `Cost matrix of code ${code}: 100 facilities by row, 100 clients by column, 10 links per client.`;
    if (!solution) return `${what} Its optimum is not known yet.`;
    const kind = solution.proven ? 'Optimum' : 'Best solution found';
    if (!solution.facilities) return `${what} ${kind} ${solution.value}; its open facilities are not known yet.`;
    return `${what} ${kind} ${solution.value} with ${solution.facilities.length} open facilities: ${solution.facilities.join(' ')}.`;
}
