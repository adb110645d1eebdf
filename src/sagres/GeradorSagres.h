#pragma once
// The frame every SAGRES file follows, and the generators that follow it.
//
// A generator names and creates its file, adds its row to the status list,
// selects its rows with one query, validates each row into the error log
// (the row is written all the same), writes one fixed-width record per row,
// completes its status row and lets "Cancelar" act before the next file.
#include "sagres/CatalogoSagres.h"
#include "sagres/ContextoSagres.h"
#include "sagres/LeitorSagres.h"
#include "sagres/StatusSagres.h"

#include "data/Conexao.h"
#include "platform/Excecao.h"
#include "platform/TextoAnsi.h"
#include "text/RegistroFixo.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace vivez {

class PastaProvisoria;

// Shortens a commitment number to the court's seven digits by the client's
// number format ("D" or "M"); any other format, or fewer than six
// characters, leaves it unchanged.
QString FormataNumeroEmpenho(const QString& numero, const QString& formato);

// "Cancelar" was pressed: raised after a complete file, caught by the run.
struct CancelamentoSagres {};

// A failure that ends the run (file error, missing list); its text is shown
// to the user. Database errors arrive as ErroBanco.
class ErroSagres : public Excecao {
public:
    using Excecao::Excecao;
};

// The SAGRES files build their records with the fixed-width record builder.
using RegistroSagres = RegistroFixo;

// One file in the hands of its generator (steps of the frame). The records
// go to a temporary file beside the file, which takes the court's name only
// when conclui() has written it whole: a file that fails is never left under
// its court name.
class ArquivoSagres {
public:
    // Names the file, adds its status row ("being written"), opens it and
    // shows its title.
    ArquivoSagres(ContextoSagres& ctx, int numero);

    ContextoSagres& ctx() const { return m_ctx; }
    const ItemCatalogoSagres& item() const { return m_item; }
    QString ARQ() const { return m_ctx.PREFIXO + m_item.arquivo; }
    // Where the file is written: the run's own folder while a whole run
    // writes, else the output folder.
    QString caminho() const
    {
        return (m_ctx.pastaGravacao.isEmpty() ? m_ctx.CaminhoTXT : m_ctx.pastaGravacao + m_ctx.PREFIXO) + m_item.arquivo;
    }

    // The selection returned no row, or the file is skipped.
    void semInformacao() { m_status = EstadoArquivoSagres::SemInformacao; }
    // The selection returned `linhas` rows.
    void iniciaLinhas(int linhas);
    // Opens `selecao` on the run's connection.
    LeitorSagres seleciona(const SelecaoSagres& selecao) const { return LeitorSagres(m_ctx.conexao, selecao); }
    // Calls `linha` for every row of the selection, in its order, with the
    // row current; no row: no information found.
    template <class F>
    void porLinha(LeitorSagres& l, F&& linha)
    {
        if (l.vazio()) {
            semInformacao();
            return;
        }
        iniciaLinhas(l.quantidade());
        while (l.proxima())
            linha();
    }
    // A failed validation: a log entry (one per kind and key) and the error state.
    void erro(int seq, const QString& tipo, const QString& id, const QString& erro,
              const QString& solucao);
    // Writes the record (exactly the catalogue's length) and its line break.
    void escreve(const RegistroSagres& r);
    // Completes the file under its court name and its status row, and lets
    // "Cancelar" act: raises CancelamentoSagres when it was pressed.
    void conclui();

private:
    [[noreturn]] void falhaArquivo() const;

    ContextoSagres& m_ctx;
    const ItemCatalogoSagres& m_item;
    ArquivoTextoAnsi m_arquivo;
    EstadoArquivoSagres m_status = EstadoArquivoSagres::Sucesso;
};

// Court lists a generator reads; the run loads them before it writes anything.
enum ListaSagres : unsigned {
    ListaElementos = 1u << 0,      // VIVEZ_ELEMENTODESP_2012.XML
    ListaSubElementos = 1u << 1,   // VIVEZ_SUBELEMDESP_2012.XML (may be missing: then unchecked)
    ListaCodigosReceitaOrc = 1u << 2,     // VIVEZ_RECEITAORC_2013.XML (may be missing)
    ListaCodigosReceitaExt = 1u << 3,     // VIVEZ_RECEITAEXT_2013.XML (may be missing)
    ListaCodigosDespesaExt = 1u << 4,     // VIVEZ_DESPESAEXT_2013.XML (may be missing)
};

// The generator of one catalogue file, as its group's source registers it:
//   gera        writes the file's records (the frame creates and completes it);
//   selecoes    the selections it opens in a context, in order (benchmarks);
//   verifica    optional: checks made before any database write of the month
//               (false after its message stops the run);
//   listas      the court lists it reads.
struct GeradorArquivoSagres {
    int numero = 0;
    void (*gera)(ArquivoSagres&) = nullptr;
    QList<SelecaoSagres> (*selecoes)(const ContextoSagres&) = nullptr;
    bool (*verifica)(const ContextoSagres&) = nullptr;
    unsigned listas = 0;
};

// The generators of the catalogue files, by number. A group's source registers
// each of its files with a static RegistraGeradorSagres; nothing else names them.
class RegistroGeradoresSagres {
public:
    static void registra(const GeradorArquivoSagres& g);
    // The generator of file `numero`; nullptr while that file has none.
    static const GeradorArquivoSagres* gerador(int numero);
    // Every registered generator, in catalogue order.
    static QList<const GeradorArquivoSagres*> todos();
};

struct RegistraGeradorSagres {
    explicit RegistraGeradorSagres(const GeradorArquivoSagres& g) { RegistroGeradoresSagres::registra(g); }
};

enum class ResultadoGeracao { Concluida, Cancelada, Falhou };

// The generators of a run, in catalogue order, through the frame.
class GeradorSagres {
public:
    explicit GeradorSagres(ContextoSagres& ctx) : m_ctx(ctx) {}

    // The generator of file `numero`; nullptr while that file is not produced.
    static const GeradorArquivoSagres* gerador(int numero) { return RegistroGeradoresSagres::gerador(numero); }

    // Runs the catalogue in order. The files are written in a folder of the
    // run's own and moved into the output folder, all together, only when
    // the last one is complete (Concluida): a run that stops leaves the output
    // folder exactly as it found it. A file without generator is listed in
    // the status list as not generated (naoGerados() counts them) and its
    // file in the folder is left alone. Cancelada when "Cancelar" was pressed
    // (seen after any file, the last one included); Falhou when a failure
    // ended the run (mensagemErro() says why and that the folder was left as
    // it was; the file in hand is marked failed in the status list). After a
    // run that did not end well no status row points to a file.
    ResultadoGeracao executa();
    QString mensagemErro() const { return m_mensagemErro; }
    // What the run's caller tells the user whatever the result: what the run
    // found of runs killed in the folder and could not put back (which files
    // mix two runs, where the earlier ones are, from when they go back), or
    // kept both copies of. Empty when there is nothing to tell.
    QString aviso() const { return m_aviso; }
    int naoGerados() const { return m_naoGerados; }

    // Runs one generator (by catalogue number) through the frame; exceptions
    // pass through. Nothing happens for a file without generator.
    void geraArquivo(int numero);

    // The selections that generator `numero` opens in this context, in the
    // order it opens them. Empty when it selects nothing in this context (or
    // the file has no generator yet).
    QList<SelecaoSagres> selecoes(int numero) const;

    // Level (1 to 7, corrected) and superior account (20 characters) of a
    // chart account of file 6.
    static int NivelConta(const QString& conta);
    static QString ContaSuperior(const QString& conta);

private:
    ResultadoGeracao geraTodos(PastaProvisoria& pasta);

    ContextoSagres& m_ctx;
    QString m_mensagemErro;
    QString m_aviso;
    int m_naoGerados = 0;
};

} // namespace vivez
