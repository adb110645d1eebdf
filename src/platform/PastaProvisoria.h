#pragma once
// A folder of its own where a run writes the files meant for a target folder,
// so that the target changes only when the run ends well.
//
// The target is opened once, and all the run does goes through it: its own
// folder, hidden inside the target (".vivez-" and six letters or digits, the
// running user's alone), holds its lock (".trava", held while the run lives)
// and its mark (".geracao": a first line only this program writes, then the
// names of the files the run writes there). confirma() takes the target's
// lock of moves (".vivez-trava") and moves the files in under a journal of
// the move (DiarioMovimentos), which the user's next run puts back should
// this one be killed meanwhile; a run that stops before, or a move that
// fails, leaves every file of the target as it was. The folder goes with the
// object.
//
// As it starts, before it makes anything that takes room on the disk, a run
// puts back what killed runs of its user left in the target (where no other
// run moves files in now; else confirma() does it), and removes their
// folders: a folder is a run's when it is the user's and holds a mark of the
// program's, a lock file, or nothing; its run is dead when its lock is free.
#include "platform/PastaAberta.h"
#include "platform/TravaPasta.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace vivez {

// What a run does as it starts, for a caller that needs room on the disk of
// `destino` before it makes a run's folder there: puts back what killed runs
// of this user left (which takes no room, and may free some), where no other
// run moves files in now. What it found and could not put back, and where it
// kept both copies of a file, a paragraph each; empty when nothing.
QString PoeDeVoltaSobras(const QString& destino);

class PastaProvisoria {
public:
    // A new folder for the files `nomes` of `destino` (an existing folder;
    // with or without the final "/"). ok() tells whether it could be made.
    PastaProvisoria(const QString& destino, const QStringList& nomes);
    ~PastaProvisoria();
    PastaProvisoria(const PastaProvisoria&) = delete;
    PastaProvisoria& operator=(const PastaProvisoria&) = delete;

    bool ok() const { return m_pasta.ok(); }
    // Why the folder could not be made, or why confirma() failed.
    QString erro() const { return m_erro; }
    // The folder, ending with "/"; empty when it could not be made.
    QString caminho() const { return ok() ? m_pasta.caminho() : QString(); }
    // A path that leads to the folder wherever it is (through the folder
    // held open), ending with "/": where the run's writers write.
    QString caminhoGravacao() const { return ok() ? m_pasta.caminhoAberto() : QString(); }
    // The target folder by its real path (links resolved), ending with "/".
    QString destino() const { return m_destino; }

    // Moves the files of the folder into the target, replacing those of the
    // same names. False, with erro(), when one could not be moved: then the
    // target holds exactly what it held before, unless putting it back
    // failed too (destinoComoEra() is false, and erro() says what stayed
    // where). Before the first move it puts back what runs killed in the
    // target left; one it cannot put back that may still put back a name of
    // this run stops it there: nothing moves, and erro() says why.
    bool confirma();
    // False after a confirma() that could not put the target back as it was,
    // or that found another run moving its files into the target now.
    bool destinoComoEra() const { return m_destinoComoEra; }
    // What was found of runs killed in the target and could not be put back
    // or obeyed, and where both copies of a file were kept; empty when
    // nothing. A confirma() that fails over such a leftover says it in
    // erro() instead.
    QString aviso() const;

private:
    bool cria();
    // Puts back the target's journals and removes the folders of dead runs,
    // under the target's lock of moves; true when a journal it could not put
    // back may still put back a name of this run.
    bool resolveSobras();
    // What the user is told of the target's lock of moves not taken (`r`).
    QString textoTrava(TravaPasta::Resultado r, const TravaPasta& trava) const;
    void remove();

    QString m_destino;
    PastaAberta m_alvo;    // the target
    PastaAberta m_pasta;   // the run's folder
    QString m_nome;        // its name in the target
    TravaPasta m_trava;    // its lock
    QStringList m_nomes;
    QString m_erro;
    QStringList m_guardados;
    QStringList m_pendentes;
    QSet<QString> m_alterados;
    bool m_destinoComoEra = true;
};

} // namespace vivez
