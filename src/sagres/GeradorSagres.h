#pragma once
// The frame every SAGRES file follows, and the generators that follow it.
//
// A generator names and creates its file, adds its row to the status list,
// selects its rows with one query, validates each row into the error log
// (the row is written all the same), writes one fixed-width record per row,
// completes its status row and lets "Cancelar" act before the next file.
#include "sagres/CatalogoSagres.h"
#include "sagres/ContextoSagres.h"

#include "data/Conexao.h"
#include "platform/Excecao.h"
#include "platform/TextoAnsi.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace vivez {

// "Cancelar" was pressed: raised after a complete file, caught by the run.
struct CancelamentoSagres {};

// A failure that ends the run (file error, missing list); its text is shown
// to the user. Database errors arrive as ErroBanco.
class ErroSagres : public Excecao {
public:
    using Excecao::Excecao;
};

// One fixed-width record, built field after field; every form ends with the
// field padded or cut to its exact width.
class RegistroSagres {
public:
    RegistroSagres& zeros();                                    // "000000"
    RegistroSagres& fixo(const QString& literal, int largura);
    RegistroSagres& branco(const QString& valor, int largura);  // unchanged, cut or padded
    RegistroSagres& texto(const QString& valor, int largura);   // LimpaTexto
    RegistroSagres& codigo(const QString& valor, int largura);  // FormataCodigo
    RegistroSagres& codigoSinal(const QString& valor, int largura);
    RegistroSagres& zerosEsquerda(const QString& valor, int largura);
    RegistroSagres& zerosDireita(const QString& valor, int largura);
    RegistroSagres& valor(Dinheiro v, int largura);               // two decimals, no sign
    // ddmmyyyy; a date the row does not hold is the zero date 30/12/1899.
    RegistroSagres& data(const QDate& d);

    const QString& conteudo() const { return m_texto; }

private:
    void campo(QStringView valor, int largura);

    QString m_texto;
};

// One file in the hands of its generator (steps of the frame).
class ArquivoSagres {
public:
    // Names the file, adds its status row ("being written"), recreates it
    // empty and shows its title.
    ArquivoSagres(ContextoSagres& ctx, int numero);

    const ItemCatalogoSagres& item() const { return m_item; }
    QString ARQ() const { return m_ctx.PREFIXO + m_item.arquivo; }
    QString caminho() const { return m_ctx.CaminhoTXT + m_item.arquivo; }
    QString statusLocal() const { return m_status; }

    // The selection returned no row, or the file is skipped.
    void semInformacao() { m_status = QStringLiteral("3"); }
    // The selection returned `linhas` rows.
    void iniciaLinhas(int linhas);
    // Calls `linha` for every row of the selection, in its order, with the
    // row current; no row: status "3".
    template <class F>
    void porLinha(Consulta& c, F&& linha)
    {
        if (c.IsEmpty()) {
            semInformacao();
            return;
        }
        iniciaLinhas(c.RecordCount());
        for (c.First(); !c.Eof(); c.Next())
            linha();
    }
    // A failed validation: a log entry (one per kind and key) and status "0".
    void erro(int seq, const QString& tipo, const QString& id, const QString& erro,
              const QString& solucao);
    // Writes the record (exactly the catalogue's length) and its line break.
    void escreve(const RegistroSagres& r);
    // Closes the file, completes its status row and lets "Cancelar" act:
    // raises CancelamentoSagres when it was pressed.
    void conclui();

private:
    ContextoSagres& m_ctx;
    const ItemCatalogoSagres& m_item;
    ArquivoTextoAnsi m_arquivo;
    QString m_status = QStringLiteral("1");
};

enum class ResultadoGeracao { Concluida, Cancelada, Falhou };

class GeradorSagres {
public:
    explicit GeradorSagres(ContextoSagres& ctx) : m_ctx(ctx) {}

    using Metodo = void (GeradorSagres::*)();
    // The generator of file `numero`; nullptr while that file is not produced
    // (it is then left out of the run: no file is written for it).
    static Metodo gerador(int numero);

    // Runs the generators present, in catalogue order. Cancelada when
    // "Cancelar" was pressed (the files so far are complete); Falhou when a
    // failure ended the run (mensagemErro() says why).
    ResultadoGeracao executa();
    QString mensagemErro() const { return m_mensagemErro; }

    // Runs one generator (by catalogue number); exceptions pass through.
    void geraArquivo(int numero);

    // The selections that generator `numero` opens in this context, in the
    // order it opens them: the very texts it runs. Empty when it selects
    // nothing in this context (or the file has no generator yet).
    QStringList selecoes(int numero) const;

    // Files 1 to 7: budget laws, budget units, programmes, actions,
    // allocations, chart of accounts, bank accounts.
    void Orcamento();
    void UnidadeOrcamentaria();
    void Programas();
    void Acao();
    void Dotacao();
    void ElencoContas();
    void CadastroContas();

    // Level (1 to 7, corrected) and superior account (20 characters) of a
    // chart account of file 6.
    static int NivelConta(const QString& conta);
    static QString ContaSuperior(const QString& conta);

private:
    // Opens the selection of a file on the run's connection (every row read).
    Consulta seleciona(const QString& sql) const;

    ContextoSagres& m_ctx;
    QString m_mensagemErro;
};

} // namespace vivez
